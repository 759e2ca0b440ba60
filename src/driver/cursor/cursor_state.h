#pragma once

#include <stdint.h>

namespace egadrv {

inline constexpr uint8_t arrow_height = 15;
inline constexpr uint16_t arrow_save_base = 28000;

struct CursorState {
  uint8_t cursor_drawn = 0;
  uint8_t cursor_style = 0;  // 0 arrow, anything else crosshair
  int16_t crosshair_size = 10;
  int16_t crosshair_x = 0;
  int16_t crosshair_y = 0;
  uint16_t arrow_offset = 0;
  uint8_t arrow_rows = 0;
  uint8_t arrow_mask_rows[arrow_height][2] = {};
  uint8_t arrow_image_rows[arrow_height][2] = {};
};

}  // namespace egadrv
