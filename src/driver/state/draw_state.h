#pragma once

#include <stdint.h>

namespace egadrv {

// Device limits of mode 0x0F.
inline constexpr int16_t max_x = 639;
inline constexpr int16_t max_y = 349;
inline constexpr int16_t screen_width = 640;
// The constant the handshake reports beside the limits.
inline constexpr uint16_t device_word = 2;

struct SavedDrawState {
  uint8_t color = 0x0F;
  uint16_t zoom = 1;
  int16_t current_x = 0;
  int16_t current_y = 0;
  int16_t clip_xmin = 0;
  int16_t clip_ymin = 0;
  int16_t clip_xmax = 0;
  int16_t clip_ymax = 0;
  int16_t origin_x = 0;
  int16_t origin_y = 0;
};

// The one drawing state, with its load-time values.
struct DrawState {
  uint8_t color = 0x0F;
  uint16_t zoom = 1;
  uint16_t table_zoom = 0xFFFF;  // divisor the ZoomTable holds; 0xFFFF = none
  int16_t current_x = 0;
  int16_t current_y = 0;
  int16_t clip_xmin = 0;
  int16_t clip_ymin = 0;
  int16_t clip_xmax = 0;
  int16_t clip_ymax = 0;
  int16_t origin_x = 0;
  int16_t origin_y = 0;
  uint16_t zoom_table = 0;  // DOS paragraph of the ZoomTable; 0 = none
  SavedDrawState saved;
};

}  // namespace egadrv
