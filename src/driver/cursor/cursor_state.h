#pragma once

#include <stdint.h>

#include "driver/raster/spare_memory.h"

namespace egadrv {

// The arrow is as tall as its save-under has rows for.
inline constexpr uint8_t arrow_height = arrow_save_rows;

struct CursorState {
  uint8_t cursor_drawn = 0;
  uint8_t cursor_style = 0;  // 0 arrow, anything else crosshair
  int16_t crosshair_size = 10;
  int16_t crosshair_x = 0;
  int16_t crosshair_y = 0;
  uint16_t arrow_offset = 0;
  uint8_t arrow_rows = 0;
  // The shifted rows draw_arrow writes, made afresh by each call before it
  // writes them. The genuine image keeps them past the end of its load
  // module, as it does the text buffer (src/image).
#if defined(EGADRV_PLATFORM_DOS16)
  static uint8_t arrow_mask_rows[arrow_height][2];
  static uint8_t arrow_image_rows[arrow_height][2];
#else
  uint8_t arrow_mask_rows[arrow_height][2] = {};
  uint8_t arrow_image_rows[arrow_height][2] = {};
#endif
};

}  // namespace egadrv
