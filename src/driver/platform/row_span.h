#pragma once

#include <stdint.h>

#include "driver/platform/line_walk.h"

namespace egadrv {

// The pixels x1..x2 (0 <= x1 <= x2 <= 639) of the scan line whose first
// byte is at `row`: every byte from the one holding x1 to the one holding
// x2 is read (loading the latches) and then written with the mask of its
// pixels in the run, left to right.
//
// The operation in plain C++, for any platform that reads then writes a
// byte: its meaning, and the model's way of carrying it out.
template <class Platform>
inline void write_row_span(Platform& pc, uint16_t row, int16_t x1, int16_t x2) {
  const uint16_t first = static_cast<uint16_t>(x1 >> 3), last = static_cast<uint16_t>(x2 >> 3);
  for (uint16_t c = first; c <= last; ++c) {
    uint8_t mask = 0xFF;
    if (c == first) mask = static_cast<uint8_t>(mask >> (x1 & 7));
    if (c == last) mask = static_cast<uint8_t>(mask & (0xFF << (7 - (x2 & 7))));
    pc.vram_read_write(static_cast<uint16_t>(row + c), mask);
  }
}

}  // namespace egadrv
