#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

// The graphics screen and the WorkBuffer, with their load-time values.
struct ScreenState {
  uint8_t graphics_active = 0;  // 0xFF while the adapter is in mode 0x0F
  uint8_t saved_mode = 2;
  uint8_t saved_page = 0;
  FarPtr work_buffer{0, 0};  // segment 0 while there is no buffer
};

}  // namespace egadrv
