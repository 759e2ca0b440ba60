#pragma once

#include <stdint.h>

namespace egadrv {

// One Bresenham walk over video memory, all of whose points lie on the
// screen: `points` points from the first, each one's byte read (loading the
// latches) and then written with the point's bit, ANDed with
// dashes[k & 3] for the k-th point when there are dashes. Between points the
// walk steps one pixel along its major axis and, when the decision term is
// positive, one along the minor axis too, adding `diagonal` to the term;
// otherwise it adds `straight`.
struct LineWalk {
  uint16_t offset;  // byte of the first point
  uint8_t bit;      // the first point's pixel bit
  uint16_t points;  // at least 1
  int16_t error;    // the decision term before the first step
  int16_t straight;
  int16_t diagonal;
  bool x_major;           // steps right along x; else down along y
  bool minor_forward;     // the minor step goes down (x-major) or right (y-major)
  const uint8_t* dashes;  // four masks, or null for a solid line
};

inline constexpr uint16_t line_walk_row_bytes = 80;

// The walk in plain C++, for any platform that reads then writes a byte:
// the meaning of the operation, and the model's way of carrying it out.
// One loop for every kind of walk, so that a platform that keeps it for the
// rare ones carries it once.
template <class Platform>
inline void walk_line(Platform& pc, const LineWalk& w) {
  uint16_t offset = w.offset;
  uint8_t bit = w.bit;
  int16_t e = w.error;
  const uint16_t row_step =
      w.minor_forward ? line_walk_row_bytes : static_cast<uint16_t>(0 - line_walk_row_bytes);
  uint8_t phase = 0;
  for (uint16_t remaining = static_cast<uint16_t>(w.points - 1);; --remaining) {
    pc.vram_read_write(offset, w.dashes ? static_cast<uint8_t>(bit & w.dashes[phase]) : bit);
    if (remaining == 0) break;
    phase = static_cast<uint8_t>((phase + 1) & 3);
    const bool minor_step = e > 0;
    e = static_cast<int16_t>(e + (minor_step ? w.diagonal : w.straight));
    if (w.x_major) {
      bit = static_cast<uint8_t>(bit >> 1);
      if (bit == 0) {
        bit = 0x80;
        ++offset;
      }
      if (minor_step) offset = static_cast<uint16_t>(offset + row_step);
    } else {
      offset = static_cast<uint16_t>(offset + line_walk_row_bytes);
      if (!minor_step) continue;
      if (w.minor_forward) {
        bit = static_cast<uint8_t>(bit >> 1);
        if (bit == 0) {
          bit = 0x80;
          ++offset;
        }
      } else {
        bit = static_cast<uint8_t>(bit << 1);
        if (bit == 0) {
          bit = 0x01;
          --offset;
        }
      }
    }
  }
}

}  // namespace egadrv
