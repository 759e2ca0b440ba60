#pragma once

#include <stdint.h>

#include "ega/registers.h"

namespace egadrv {

// The raster operations, as Function Select values (rotate count 0).
inline constexpr uint8_t raster_op_or = function_or;
inline constexpr uint8_t raster_op_xor = function_xor;

// What drawing in the current colour loads into the adapter.
struct RasterState {
  uint8_t plane_mask = 0xFF;         // Sequencer Map Mask; 0xFF until the first set_color
  uint8_t raster_op = raster_op_or;  // Function Select: raster_op_or or raster_op_xor
};

}  // namespace egadrv
