#pragma once

#include <stdint.h>

#include "driver/raster/frame_buffer.h"

namespace egadrv {

// Device coordinates on the 640 x 350 screen. The raster primitives use
// these to keep every access inside the visible picture whatever their
// callers hand them.
inline constexpr int16_t screen_max_x = bytes_per_row * 8 - 1;  // 639
inline constexpr int16_t screen_max_y = screen_rows - 1;        // 349

inline constexpr bool x_on_screen(int32_t x) {
  return x >= 0 && x <= screen_max_x;
}
inline constexpr bool y_on_screen(int32_t y) {
  return y >= 0 && y <= screen_max_y;
}
inline constexpr bool on_screen(int16_t x, int16_t y) {
  return x_on_screen(x) && y_on_screen(y);
}

}  // namespace egadrv
