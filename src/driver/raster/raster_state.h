#pragma once

#include <stdint.h>

namespace egadrv {

inline constexpr uint8_t raster_op_or = 0x10;
inline constexpr uint8_t raster_op_xor = 0x18;

// What drawing in the current colour loads into the adapter.
struct RasterState {
  uint8_t plane_mask = 0xFF;         // Sequencer Map Mask; 0xFF until the first set_color
  uint8_t raster_op = raster_op_or;  // Graphics Controller index 3: 0x10 OR or 0x18 XOR
};

}  // namespace egadrv
