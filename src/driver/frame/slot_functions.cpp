// Every slot function, written by its row of the slot list: slot_oval runs
// oval(d, ...) on the row's arguments, each converted as its kind says to
// the parameter the operation declares, and maps the operation's return
// value to the row's result (driver/interface/slot_args.h). The operation
// takes the Driver, or the narrower record of it that its folder works on.

#include "driver/cursor/show_cursor.h"
#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/interface/slot_list.h"
#include "driver/interface/slots.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/row_capture.h"
#include "driver/raster/screen_area.h"
#include "driver/shapes/oval.h"
#include "driver/shapes/thick_arc.h"
#include "driver/shapes/track.h"
#include "driver/state/bus_line.h"
#include "driver/state/clipped_line.h"
#include "driver/state/clipped_rect.h"
#include "driver/state/dot_pattern.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/grid.h"
#include "driver/state/no_op.h"
#include "driver/text/bitmap_text.h"
#include "driver/text/image.h"
#include "driver/text/stroke_text.h"

namespace egadrv {

#define EGADRV_SLOT_ARG_KIND(kind, name) , ArgKind::kind
// The row's argument kinds come last, already expanded to `, ArgKind::...`
// (none for a slot without arguments).
#define EGADRV_DEFINE_SLOT(number, name, result, words, ...)                                 \
  SlotReturn slot_##name(Driver& d, const SlotArgs& a) {                                     \
    return run_operation<ResultKind::result>(a, ArgKindList<0 __VA_ARGS__>{},                \
                                             [&d](auto... arg) { return name(d, arg...); }); \
  }
#define EGADRV_DEFINE_FIRST_SLOT(number, name, result, words, args) \
  EGADRV_UNLESS_REPEAT(number, EGADRV_DEFINE_SLOT)(number, name, result, words, args)
EGADRV_SLOT_LIST(EGADRV_DEFINE_FIRST_SLOT, EGADRV_SLOT_ARG_KIND)
#undef EGADRV_DEFINE_FIRST_SLOT
#undef EGADRV_DEFINE_SLOT
#undef EGADRV_SLOT_ARG_KIND

}  // namespace egadrv
