#pragma once

// The 52 entry slots, written once. Each row:
//   SLOT(number, name, function, result, argument words, arguments)
// with every argument given as ARG(kind, name) in the host's push order.
// `function` names the operation behind the slot (slot_<function>); slots
// 46 and 48 share one. Kinds: word, flag (only the low byte counts), and far
// pointers: text_in (zero-terminated text), counted_in (CountedString),
// data_in (other host data), word_out, byte_out, capture_out (RowCaptureInfo).
// Results: none, word, byte (AL), far (DX:AX).
#define EGADRV_SLOT_LIST(SLOT, ARG)                                                                \
  SLOT(0, open_display, open_display, word, 5,                                                     \
       ARG(word_out, buffer) ARG(word, max_zoom) ARG(byte_out, error))                             \
  SLOT(1, close_display, close_display, none, 0, )                                                 \
  SLOT(2, acquire_buffers, acquire_buffers, word, 5,                                               \
       ARG(word_out, buffer) ARG(word, max_zoom) ARG(byte_out, error))                             \
  SLOT(3, release_buffers, release_buffers, none, 0, )                                             \
  SLOT(4, get_work_buffer, get_work_buffer, far, 0, )                                              \
  SLOT(5, show_banner, show_banner, none, 0, )                                                     \
  SLOT(6, get_screen_limits, get_screen_limits, none, 4,                                           \
       ARG(word_out, max_x) ARG(word_out, max_y))                                                  \
  SLOT(7, get_color, get_color, byte, 0, )                                                         \
  SLOT(8, set_color, set_color, none, 1, ARG(flag, index))                                         \
  SLOT(9, get_zoom, get_zoom, word, 0, )                                                           \
  SLOT(10, set_zoom, set_zoom, none, 1, ARG(word, divisor))                                        \
  SLOT(11, set_clip_window, set_clip_window, none, 4,                                              \
       ARG(word, xmin) ARG(word, ymin) ARG(word, xmax) ARG(word, ymax))                            \
  SLOT(12, set_origin, set_origin, none, 2, ARG(word, x) ARG(word, y))                             \
  SLOT(13, show_cursor, show_cursor, none, 3, ARG(flag, visible) ARG(word, x) ARG(word, y))        \
  SLOT(14, set_cursor_style, set_cursor_style, none, 2, ARG(flag, style) ARG(word, size))          \
  SLOT(15, save_state, save_state, none, 0, )                                                      \
  SLOT(16, restore_state, restore_state, none, 0, )                                                \
  SLOT(17, thick_arc, thick_arc, none, 8,                                                          \
       ARG(word, cx) ARG(word, cy) ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2)         \
           ARG(word, inner_radius) ARG(word, width))                                               \
  SLOT(18, no_op, no_op, none, 3, ARG(word, a) ARG(word, b) ARG(word, c))                          \
  SLOT(19, bus_line, bus_line, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))   \
  SLOT(20, bus_line_rel, bus_line_rel, none, 2, ARG(word, dx) ARG(word, dy))                       \
  SLOT(21, oval, oval, none, 5,                                                                    \
       ARG(word, x) ARG(word, y) ARG(word, rx) ARG(word, ry) ARG(flag, filled))                    \
  SLOT(22, oval_rel, oval_rel, none, 5,                                                            \
       ARG(word, dx) ARG(word, dy) ARG(word, rx) ARG(word, ry) ARG(flag, filled))                  \
  SLOT(23, dashed_line, dashed_line, none, 4,                                                      \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))                                    \
  SLOT(24, dashed_line_rel, dashed_line_rel, none, 2, ARG(word, dx) ARG(word, dy))                 \
  SLOT(25, draw_grid, draw_grid, none, 1, ARG(word, spacing))                                      \
  SLOT(26, draw_grid_offset, draw_grid_offset, none, 3,                                            \
       ARG(word, spacing) ARG(word, ox) ARG(word, oy))                                             \
  SLOT(27, dot_pattern, dot_pattern, none, 3, ARG(word, count) ARG(data_in, points))               \
  SLOT(28, line, line, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))           \
  SLOT(29, line_rel, line_rel, none, 2, ARG(word, dx) ARG(word, dy))                               \
  SLOT(30, move_to, move_to, none, 2, ARG(word, x) ARG(word, y))                                   \
  SLOT(31, move_rel, move_rel, none, 2, ARG(word, dx) ARG(word, dy))                               \
  SLOT(32, draw_image_rel, draw_image_rel, none, 9,                                                \
       ARG(data_in, image) ARG(word, rows) ARG(word, row_bytes) ARG(word, dx) ARG(word, dy)        \
           ARG(word, last_column) ARG(word, last_row) ARG(flag, orientation))                      \
  SLOT(33, draw_text, draw_text, none, 5,                                                          \
       ARG(word, limit) ARG(text_in, text) ARG(word, x) ARG(word, y))                              \
  SLOT(34, draw_text_rel, draw_text_rel, none, 5,                                                  \
       ARG(word, limit) ARG(text_in, text) ARG(word, dx) ARG(word, dy))                            \
  SLOT(35, draw_stroke_text, draw_stroke_text, none, 6,                                            \
       ARG(word, limit) ARG(text_in, text) ARG(word, x) ARG(word, y) ARG(word, scale))             \
  SLOT(36, draw_stroke_text_rel, draw_stroke_text_rel, none, 6,                                    \
       ARG(word, limit) ARG(text_in, text) ARG(word, dx) ARG(word, dy) ARG(word, scale))           \
  SLOT(37, draw_counted_text, draw_counted_text, none, 4,                                          \
       ARG(counted_in, text) ARG(word, x) ARG(word, y))                                            \
  SLOT(38, draw_counted_text_rel, draw_counted_text_rel, none, 4,                                  \
       ARG(counted_in, text) ARG(word, dx) ARG(word, dy))                                          \
  SLOT(39, draw_counted_stroke_text, draw_counted_stroke_text, none, 5,                            \
       ARG(counted_in, text) ARG(word, x) ARG(word, y) ARG(word, scale))                           \
  SLOT(40, draw_counted_stroke_text_rel, draw_counted_stroke_text_rel, none, 5,                    \
       ARG(counted_in, text) ARG(word, dx) ARG(word, dy) ARG(word, scale))                         \
  SLOT(41, draw_track, draw_track, none, 6,                                                        \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2) ARG(word, width) ARG(flag, kind))   \
  SLOT(42, draw_track_rel, draw_track_rel, none, 4,                                                \
       ARG(word, dx) ARG(word, dy) ARG(word, width) ARG(flag, kind))                               \
  SLOT(43, clear_rect, clear_rect, none, 4,                                                        \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))                                    \
  SLOT(44, fill_rect, fill_rect, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2)) \
  SLOT(45, invert_rect, invert_rect, none, 4,                                                      \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))                                    \
  SLOT(46, set_xor_mode, set_xor_mode, none, 0, )                                                  \
  SLOT(47, set_or_mode, set_or_mode, none, 0, )                                                    \
  SLOT(48, set_xor_mode, set_xor_mode, none, 0, )                                                  \
  SLOT(49, save_screen_area, save_screen_area, none, 4,                                            \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))                                    \
  SLOT(50, restore_screen_area, restore_screen_area, none, 0, )                                    \
  SLOT(51, capture_rows, capture_rows, none, 4,                                                    \
       ARG(word, first) ARG(word, count) ARG(capture_out, info))
