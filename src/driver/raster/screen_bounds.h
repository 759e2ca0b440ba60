#pragma once

#include <stdint.h>

#include "ega/screen.h"

namespace egadrv {

// Device coordinates on the 640 x 350 screen. The raster primitives use
// these to keep every access inside the visible picture whatever their
// callers hand them.
inline constexpr bool x_on_screen(int32_t x) {
  return x >= 0 && x <= max_x;
}
inline constexpr bool y_on_screen(int32_t y) {
  return y >= 0 && y <= max_y;
}
inline constexpr bool on_screen(int16_t x, int16_t y) {
  return x_on_screen(x) && y_on_screen(y);
}

}  // namespace egadrv
