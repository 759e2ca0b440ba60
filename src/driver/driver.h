#pragma once

#include "driver/cursor/cursor_state.h"
#include "driver/frame/screen_state.h"
#include "driver/platform/pc.h"
#include "driver/raster/raster.h"
#include "driver/shapes/oval_stepper.h"
#include "driver/state/draw_state.h"
#include "driver/text/text_state.h"

namespace egadrv {

// One loaded driver: all of its state, in its load-time values, and the PC
// it runs on. It is the raster layer's record (the PC, the raster state, the
// saved area) with the records of every layer above it. The slot-level
// operations, the top of each folder's work, take the whole Driver; the
// raster layer takes only its Raster part, which a Driver& converts to.
struct Driver : Raster {
  // constexpr, so that the genuine image's one Driver is static data with
  // no constructor to run at load time.
  explicit constexpr Driver(Pc& platform) : Raster(platform) {}

  DrawState draw;
  ScreenState screen;
  CursorState cursor;
  TextState text;
  OvalStepper oval;
};

}  // namespace egadrv
