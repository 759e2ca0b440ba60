#pragma once

#include "driver/cursor/cursor_state.h"
#include "driver/frame/screen_state.h"
#include "driver/platform/pc.h"
#include "driver/shapes/oval_stepper.h"
#include "driver/state/drawing.h"
#include "driver/text/text_state.h"

namespace egadrv {

// One loaded driver: all of its state, in its load-time values, and the PC
// it runs on. It is built layer on layer: the raster layer's record (the PC,
// the raster state, the saved area), the drawing state's (Drawing), then the
// records of the layers above. The slot-level operations of shapes, text,
// cursor and frame take the whole Driver; the raster and the state layers
// take only their part, which a Driver& converts to.
struct Driver : Drawing {
  // constexpr, so that the genuine image's one Driver is static data with
  // no constructor to run at load time.
  explicit constexpr Driver(Pc& platform) : Drawing(platform) {}

  ScreenState screen;
  CursorState cursor;
  TextState text;
  OvalStepper oval;
};

}  // namespace egadrv
