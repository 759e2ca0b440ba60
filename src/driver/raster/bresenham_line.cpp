#include "driver/raster/bresenham_line.h"

#include "driver/base/word.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster_line.h"
#include "driver/raster/screen_bounds.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

inline uint8_t point_mask(uint8_t bit, uint8_t phase, bool dashed) {
  return dashed ? static_cast<uint8_t>(bit & dash_pattern[phase]) : bit;
}

// Out of line: the clipped walk, its one user, is smaller calling it.
[[gnu::noinline]] uint8_t next_phase(uint8_t phase) {
  return static_cast<uint8_t>((phase + 1) & 3);
}

// Both ends on the screen, so every point is: the platform walks it. The
// error term and its increments stay within +-1278 and fit 16 bits.
void walk_on_screen(Pc& pc, bool dashed, bool x_major, int16_t x, int16_t y, int16_t major_len,
                    int16_t minor_len, bool minor_forward) {
  LineWalk walk;
  walk.offset = pixel_address(x, y);
  walk.bit = pixel_bits[x & 7];
  walk.points = static_cast<uint16_t>(major_len + 1);
  walk.error = static_cast<int16_t>(2 * minor_len - major_len);
  walk.straight = static_cast<int16_t>(2 * minor_len);
  walk.diagonal = static_cast<int16_t>(2 * minor_len - 2 * major_len);
  walk.x_major = x_major;
  walk.minor_forward = minor_forward;
  walk.dashes = dashed ? dash_pattern : nullptr;
  pc.vram_line_walk(walk);
}

// An end off the screen. The callers may hand over such lines when a
// window, zoom or origin does not fit the screen; the points that fall on
// the screen are then exactly those of the whole line, and nothing else is
// touched. The walk is the same, in 32 bits so that any two 16-bit ends
// work: it starts at the first point whose major coordinate is on the
// screen, with the error term it would have had there, and stops at the
// last such point or as soon as the minor coordinate has passed the screen.
// So it takes at most 640 steps however long the line is. Solid and dashed
// lines share this code: such lines are rare, and it is not repeated.
void walk_clipped(Pc& pc, bool dashed, bool x_major, int32_t major, int32_t minor,
                  int32_t major_len, int32_t minor_len, int32_t minor_step) {
  const int32_t major_max = x_major ? max_x : max_y;
  const int32_t minor_max = x_major ? max_y : max_x;
  const int32_t first = major < 0 ? -major : 0;
  const int32_t last = major_len < major_max - major ? major_len : major_max - major;
  if (first > last) return;

  int32_t minor_steps = 0;
  int32_t e = 2 * minor_len - major_len;
  if (first > 0) {
    // After k points the walk has made ceil((2*minor_len*k - major_len) /
    // (2*major_len)) minor steps. With minor_len*k = q*major_len + r that is
    // q, plus one when 2r > major_len; the error term follows from it.
    // minor_len and k are below 65536, so the product fits 32 unsigned bits.
    const uint32_t product = static_cast<uint32_t>(minor_len) * static_cast<uint32_t>(first);
    const uint32_t q = product / static_cast<uint32_t>(major_len);
    const int32_t r = static_cast<int32_t>(product % static_cast<uint32_t>(major_len));
    const int32_t round_up = 2 * r > major_len ? 1 : 0;
    minor_steps = static_cast<int32_t>(q) + round_up;
    e = 2 * minor_len - major_len + 2 * (r - round_up * major_len);
  }

  const int32_t straight = 2 * minor_len;
  const int32_t diagonal = 2 * minor_len - 2 * major_len;
  major += first;
  minor += minor_step * minor_steps;
  uint8_t phase = static_cast<uint8_t>(first & 3);
  for (int32_t k = first; k <= last; ++k) {
    if (minor >= 0 && minor <= minor_max) {
      const int16_t x = static_cast<int16_t>(x_major ? major : minor);
      const int16_t y = static_cast<int16_t>(x_major ? minor : major);
      write_mask(pc, pixel_address(x, y), point_mask(pixel_bits[x & 7], phase, dashed));
    } else if (minor_step > 0 ? minor > minor_max : minor < 0) {
      break;
    }
    ++major;
    phase = next_phase(phase);
    if (e > 0) {
      minor += minor_step;
      e += diagonal;
    } else {
      e += straight;
    }
  }
}

}  // namespace

void bresenham_line(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dashed) {
  const int32_t dx = int32_t{x2} - x1;
  const int32_t dy = int32_t{y2} - y1;
  const int32_t adx = abs32(dx);
  const int32_t ady = abs32(dy);
  const bool x_major = adx >= ady;
  if (x_major ? x1 > x2 : y1 > y2) {
    swap_values(x1, x2);
    swap_values(y1, y2);
  }
  // Along the major axis from the first end; the minor axis steps forward
  // (down or right) or back.
  const int32_t major_len = x_major ? adx : ady;
  const int32_t minor_len = x_major ? ady : adx;
  const bool minor_forward = x_major ? y1 <= y2 : x1 <= x2;
  if (on_screen(x1, y1) && on_screen(x2, y2))
    walk_on_screen(pc, dashed, x_major, x1, y1, static_cast<int16_t>(major_len),
                   static_cast<int16_t>(minor_len), minor_forward);
  else
    walk_clipped(pc, dashed, x_major, x_major ? x1 : y1, x_major ? y1 : x1, major_len, minor_len,
                 minor_forward ? 1 : -1);
}

}  // namespace egadrv
