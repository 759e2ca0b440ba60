#pragma once

#include <stdint.h>

namespace egadrv {

// Where the saved screen area lies in the adapter's spare memory.
inline constexpr uint16_t area_save_base = 28034;  // 0x6D82

struct AreaSaveState {
  uint8_t area_saved = 0;  // 0xFF while a saved area waits to be restored
  uint16_t area_offset = 0;
  uint16_t area_width = 0;  // bytes per scan line, always even
  uint16_t area_rows = 0;
};

}  // namespace egadrv
