#pragma once

#include "driver/platform/pc.h"
#include "driver/raster/area_save_state.h"
#include "driver/raster/raster_state.h"

namespace egadrv {

// What the raster layer works on: the PC, what drawing in the current colour
// loads into the adapter, and the saved screen area. The Driver is a Raster
// with the records of the layers above, so a raster operation takes the
// Driver's raster part as it is and sees nothing else.
struct Raster {
  // constexpr, so that the genuine image's one Driver is static data with
  // no constructor to run at load time.
  explicit constexpr Raster(Pc& platform) : pc(platform) {}
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  Pc& pc;
  RasterState raster;
  AreaSaveState area;
};

}  // namespace egadrv
