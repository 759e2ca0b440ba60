#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

inline constexpr uint16_t work_buffer_paragraphs = 0x400;  // 16,384 bytes
inline constexpr uint16_t work_buffer_bytes = 16384;
inline constexpr uint16_t work_buffer_half = 0x2000;

// The graphics screen and the WorkBuffer, with their load-time values.
struct ScreenState {
  uint8_t graphics_active = 0;  // 0xFF while the adapter is in mode 0x0F
  uint8_t saved_mode = 2;
  uint8_t saved_page = 0;
  FarPtr work_buffer{0, 0};  // segment 0 while there is no buffer
  FarPtr work_buffer_upper{work_buffer_half, 0};
};

}  // namespace egadrv
