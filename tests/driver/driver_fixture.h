#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "pcmodel/machine.h"

namespace egadrv::testing {

// One driver on its own emulated PC, with a small DOS block standing in for
// the host's data (out-words, error bytes).
struct DriverFixture {
  pcmodel::Machine machine;
  Pc pc{machine};
  Driver d{pc};
  uint16_t data = 0;

  DriverFixture() { data = machine.dos.allocate(0x10).value; }

  FarPtr at(uint16_t offset) const { return FarPtr{offset, data}; }
  FarPtr buffer_word() const { return at(0); }
  FarPtr error_byte() const { return at(2); }
  uint16_t buffer_word_value() const { return machine.memory.read16(data, 0); }
  uint8_t error_value() const { return machine.memory.read8(data, 2); }

  // acquire_buffers with the fixture's out-pointers; returns the error byte.
  uint8_t acquire(uint16_t max_zoom) {
    acquire_buffers(d, buffer_word(), max_zoom, error_byte());
    return error_value();
  }

  uint16_t entry(uint16_t i) const {
    return machine.memory.read16(d.draw.zoom_table, static_cast<uint16_t>(i << 1));
  }
  void set_entry(uint16_t i, uint16_t value) {
    machine.memory.write16(d.draw.zoom_table, static_cast<uint16_t>(i << 1), value);
  }

  // The largest free DOS block, in paragraphs, as DOS reports it to a
  // request it refuses (which first joins neighbouring free blocks).
  uint16_t largest_free() { return machine.dos.allocate(0xFFFF).largest; }
  // Takes free memory until the largest free block is exactly `paragraphs`.
  void leave_free(uint16_t paragraphs) {
    const uint16_t largest = largest_free();
    ASSERT_GT(largest, paragraphs + 1);
    ASSERT_TRUE(machine.dos.allocate(static_cast<uint16_t>(largest - paragraphs - 1)).ok);
    ASSERT_EQ(largest_free(), paragraphs);
  }

  bool lit(int x, int y) const { return machine.adapter.pixel(x, y); }
  // The lit pixels of the screen, row by row.
  std::vector<std::pair<int, int>> lit_pixels() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (lit(x, y)) out.emplace_back(x, y);
    return out;
  }
  // The pixels of w x h from (x0, y0), one text row per scan line: '#' lit.
  std::string picture(int x0, int y0, int w, int h) const {
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x)
        out += lit(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
};

}  // namespace egadrv::testing
