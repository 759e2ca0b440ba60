#pragma once

#include "driver/platform/pc.h"
#include "driver/raster/raster_state.h"
#include "ega/registers.h"

namespace egadrv {

// The writes of apply_draw_mode, always in line: for a loop that sends them
// for every item it draws, where a call costs more than they do.
[[gnu::always_inline]] inline void send_draw_mode(Pc& pc, const RasterState& raster) {
  pc.draw_mode_write(raster.plane_mask, raster.raster_op);
}

}  // namespace egadrv
