#pragma once

#include <stdint.h>

// Slots whose operations are still to be built: each is in the entry table,
// and the host refuses to call it with a "not built yet" error. Building a
// slot removes its row here.
#define EGADRV_UNBUILT_SLOTS(X) \
  X(13, show_cursor)            \
  X(14, set_cursor_style)       \
  X(17, thick_arc)              \
  X(21, oval)                   \
  X(22, oval_rel)               \
  X(41, draw_track)             \
  X(42, draw_track_rel)

namespace egadrv {

constexpr bool slot_is_unbuilt(uint8_t number) {
#define EGADRV_MATCH_UNBUILT(slot, function) || number == (slot)
  return false EGADRV_UNBUILT_SLOTS(EGADRV_MATCH_UNBUILT);
#undef EGADRV_MATCH_UNBUILT
}

}  // namespace egadrv
