#pragma once

#include <stdint.h>

// Slots whose operations are still to be built: each is in the entry table,
// and the host refuses to call it with a "not built yet" error. Building a
// slot removes its row here.
#define EGADRV_UNBUILT_SLOTS(X)       \
  X(0, open_display)                  \
  X(1, close_display)                 \
  X(2, acquire_buffers)               \
  X(3, release_buffers)               \
  X(4, get_work_buffer)               \
  X(5, show_banner)                   \
  X(6, get_screen_limits)             \
  X(7, get_color)                     \
  X(8, set_color)                     \
  X(9, get_zoom)                      \
  X(10, set_zoom)                     \
  X(11, set_clip_window)              \
  X(12, set_origin)                   \
  X(13, show_cursor)                  \
  X(14, set_cursor_style)             \
  X(15, save_state)                   \
  X(16, restore_state)                \
  X(17, thick_arc)                    \
  X(19, bus_line)                     \
  X(20, bus_line_rel)                 \
  X(21, oval)                         \
  X(22, oval_rel)                     \
  X(23, dashed_line)                  \
  X(24, dashed_line_rel)              \
  X(25, draw_grid)                    \
  X(26, draw_grid_offset)             \
  X(27, dot_pattern)                  \
  X(28, line)                         \
  X(29, line_rel)                     \
  X(30, move_to)                      \
  X(31, move_rel)                     \
  X(32, draw_image_rel)               \
  X(33, draw_text)                    \
  X(34, draw_text_rel)                \
  X(37, draw_counted_text)            \
  X(38, draw_counted_text_rel)        \
  X(41, draw_track)                   \
  X(42, draw_track_rel)               \
  X(43, clear_rect)                   \
  X(44, fill_rect)                    \
  X(45, invert_rect)

namespace egadrv {

constexpr bool slot_is_unbuilt(uint8_t number) {
#define EGADRV_MATCH_UNBUILT(slot, function) || number == (slot)
  return false EGADRV_UNBUILT_SLOTS(EGADRV_MATCH_UNBUILT);
#undef EGADRV_MATCH_UNBUILT
}

}  // namespace egadrv
