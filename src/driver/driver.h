#pragma once

#include "driver/cursor/cursor_state.h"
#include "driver/frame/screen_state.h"
#include "driver/platform/pc.h"
#include "driver/raster/area_save_state.h"
#include "driver/raster/raster_state.h"
#include "driver/shapes/oval_stepper.h"
#include "driver/state/draw_state.h"
#include "driver/text/text_state.h"

namespace egadrv {

// One loaded driver: all of its state, in its load-time values, and the PC
// it runs on. Operations are free functions on Driver&.
struct Driver {
  // constexpr, so that the genuine image's one Driver is static data with
  // no constructor to run at load time.
  explicit constexpr Driver(Pc& platform) : pc(platform) {}
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Pc& pc;
  DrawState draw;
  RasterState raster;
  ScreenState screen;
  AreaSaveState area;
  CursorState cursor;
  TextState text;
  OvalStepper oval;
};

}  // namespace egadrv
