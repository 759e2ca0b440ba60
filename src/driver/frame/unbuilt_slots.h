#pragma once

#include <stdint.h>

// Slots whose operations are still to be built: each is in the entry table,
// and the host refuses to call it with a "not built yet" error. Building a
// slot removes its row here.
#define EGADRV_UNBUILT_SLOTS(X)   \
  X(5, show_banner)               \
  X(19, bus_line)                 \
  X(20, bus_line_rel)             \
  X(25, draw_grid)                \
  X(26, draw_grid_offset)         \
  X(27, dot_pattern)              \
  X(32, draw_image_rel)           \
  X(33, draw_text)                \
  X(34, draw_text_rel)            \
  X(35, draw_stroke_text)         \
  X(36, draw_stroke_text_rel)     \
  X(37, draw_counted_text)        \
  X(38, draw_counted_text_rel)    \
  X(39, draw_counted_stroke_text) \
  X(40, draw_counted_stroke_text_rel)

namespace egadrv {

constexpr bool slot_is_unbuilt(uint8_t number) {
#define EGADRV_MATCH_UNBUILT(slot, function) || number == (slot)
  return false EGADRV_UNBUILT_SLOTS(EGADRV_MATCH_UNBUILT);
#undef EGADRV_MATCH_UNBUILT
}

}  // namespace egadrv
