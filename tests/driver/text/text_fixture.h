#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "pcmodel/machine.h"

namespace egadrv::test {

// A driver on an emulated PC of its own, with a window that is the whole
// screen at zoom 1 and the origin at (0, 0), drawing in colour 1 with OR.
// Host data goes into a segment of the PC's memory that nothing else uses.
struct TextFixture {
  static constexpr uint16_t kHostSegment = 0x5000;
  static constexpr uint16_t kWorkSegment = 0x7000;

  pcmodel::Machine machine;
  Pc pc{machine};
  Driver d{pc};

  TextFixture() {
    d.draw.clip_xmin = 0;
    d.draw.clip_ymin = 0;
    d.draw.clip_xmax = 639;
    d.draw.clip_ymax = 349;
    d.raster.plane_mask = 0x03;
  }

  void give_work_buffer() {
    d.screen.work_buffer = FarPtr{0, kWorkSegment};
    d.screen.work_buffer_upper = FarPtr{0x2000, kWorkSegment};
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
    for (uint32_t o = pcmodel::EgaAdapter::kVisibleBytes; o < pcmodel::EgaAdapter::kOffsets; ++o)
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
