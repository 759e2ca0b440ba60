#pragma once

#include <stdint.h>

// Slots whose operations are still to be built: each is in the entry table,
// and the host refuses to call it with a "not built yet" error. Building a
// slot removes its row here.
#define EGADRV_UNBUILT_SLOTS(X)   \
  X(35, draw_stroke_text)         \
  X(36, draw_stroke_text_rel)     \
  X(39, draw_counted_stroke_text) \
  X(40, draw_counted_stroke_text_rel)

namespace egadrv {

constexpr bool slot_is_unbuilt(uint8_t number) {
#define EGADRV_MATCH_UNBUILT(slot, function) || number == (slot)
  return false EGADRV_UNBUILT_SLOTS(EGADRV_MATCH_UNBUILT);
#undef EGADRV_MATCH_UNBUILT
}

}  // namespace egadrv
