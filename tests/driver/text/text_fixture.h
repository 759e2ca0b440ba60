#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/state/draw_state_ops.h"
#include "ega/screen.h"
#include "pcmodel/machine.h"

namespace egadrv::test {

// A driver on an emulated PC of its own, with a window that is the whole
// screen at zoom 1 and the origin at (0, 0), drawing in colour 1 with OR.
// Host data goes into a segment in the middle of free memory, away from the
// DOS blocks: the fixture's block for the out-words of acquire_buffers lies
// at the bottom, the driver's buffers at the top.
struct TextFixture {
  static constexpr uint16_t kHostSegment = 0x5000;

  pcmodel::Machine machine;
  Pc pc{machine};
  Driver d{pc};
  uint16_t out_block = machine.dos.allocate(0x10).value;

  TextFixture() {
    set_clip_window(d, 0, 0, 639, 349);
    set_color(d, 1);
  }

  // acquire_buffers for divisors up to max_zoom: the WorkBuffer, and the
  // ZoomTable when max_zoom is not 1.
  void acquire(uint16_t max_zoom) {
    acquire_buffers(d, FarPtr{0, out_block}, max_zoom, FarPtr{2, out_block});
    ASSERT_EQ(machine.memory.read8(out_block, 2), 0) << "acquire_buffers refused";
  }
  void give_work_buffer() { acquire(1); }
  uint16_t work_segment() const { return d.screen.work_buffer.segment; }
  // The buffers for divisor z, then set_zoom(z): mapping looks up the table.
  void use_zoom(uint16_t z) {
    acquire(z);
    set_zoom(d, z);
    ASSERT_EQ(d.draw.zoom, z);
  }

  FarPtr put(const std::vector<uint8_t>& bytes, uint16_t offset = 0) {
    for (size_t i = 0; i < bytes.size(); ++i)
      machine.memory.write8(kHostSegment, static_cast<uint16_t>(offset + i), bytes[i]);
    return FarPtr{offset, kHostSegment};
  }
  FarPtr put_text(const std::string& text, uint16_t offset = 0) {
    return put(std::vector<uint8_t>(text.begin(), text.end()), offset);
  }
  // A CountedString: the count, then the characters.
  FarPtr put_counted(const std::string& text, uint16_t offset = 0) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return put(bytes, offset);
  }

  // The screen from (x, y), w columns by h scan lines: one line per scan
  // line, '#' for a lit pixel.
  std::string picture(int x, int y, int w, int h) const {
    std::string out;
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col)
        out += machine.adapter.pixel(col, row) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  int lit_pixels() const {
    int n = 0;
    for (uint8_t byte : machine.adapter.visible_rows())
      for (int b = 0; b < 8; ++b)
        n += (byte >> b) & 1;
    return n;
  }
  // Whether anything outside the visible picture was written.
  bool spare_memory_untouched() const {
    for (uint32_t o = visible_bytes; o < pcmodel::EgaAdapter::kOffsets; ++o)
      if (machine.adapter.packed(static_cast<uint16_t>(o)) != 0) return false;
    return true;
  }
};

// Joins picture lines, so that expectations read as pictures.
inline std::string art(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace egadrv::test
