#pragma once

#include <stdint.h>

#include "driver/raster/spare_memory.h"

namespace egadrv {

struct AreaSaveState {
  uint8_t area_saved = 0;  // 0xFF while a saved area waits to be restored
  uint16_t area_offset = 0;
  uint16_t area_width = 0;  // bytes per scan line, always even
  uint16_t area_rows = 0;
};

}  // namespace egadrv
