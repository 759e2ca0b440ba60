#pragma once

#include "driver/platform/pc.h"
#include "driver/raster/raster.h"
#include "driver/state/draw_state.h"

namespace egadrv {

// What the drawing-state layer works on: the raster layer's record and the
// one DrawState. The Driver is a Drawing with the records of the layers
// above, so every state operation takes the Driver's Drawing part as it is.
struct Drawing : Raster {
  explicit constexpr Drawing(Pc& platform) : Raster(platform) {}

  DrawState draw;
};

}  // namespace egadrv
