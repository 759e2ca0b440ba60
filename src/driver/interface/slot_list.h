#pragma once

// The 52 entry slots, written once. Each row:
//   SLOT(number, name, result, argument words, arguments)
// with every argument given as ARG(kind, name) in the host's push order.
// `name` is also the operation the slot runs: slot oval runs oval(d, ...),
// found beside its kind of work in the folder each group is headed with.
// Slots 46 and 48 share the name set_xor_mode and run one operation. Kinds:
// word, flag (only the low byte counts), and far pointers: text_in
// (zero-terminated text), counted_in (CountedString), data_in (other host
// data), word_out, byte_out, capture_out (RowCaptureInfo). Results: none,
// word, byte (AL), far (DX:AX). Rows may come in any order; the consumers
// place each by its number.
#define EGADRV_SLOT_LIST(SLOT, ARG)                                                                \
  /* frame/: the screen and the buffers */                                                         \
  SLOT(0, open_display, word, 5, ARG(word_out, buffer) ARG(word, max_zoom) ARG(byte_out, error))   \
  SLOT(1, close_display, none, 0, )                                                                \
  SLOT(2, acquire_buffers, word, 5,                                                                \
       ARG(word_out, buffer) ARG(word, max_zoom) ARG(byte_out, error))                             \
  SLOT(3, release_buffers, none, 0, )                                                              \
  SLOT(4, get_work_buffer, far, 0, )                                                               \
  /* raster/: the raster operation, screen areas and row capture */                                \
  SLOT(46, set_xor_mode, none, 0, )                                                                \
  SLOT(47, set_or_mode, none, 0, )                                                                 \
  SLOT(48, set_xor_mode, none, 0, )                                                                \
  SLOT(49, save_screen_area, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))     \
  SLOT(50, restore_screen_area, none, 0, )                                                         \
  SLOT(51, capture_rows, none, 4, ARG(word, first) ARG(word, count) ARG(capture_out, info))        \
  /* state/: the drawing state, lines, rectangles, bus lines, grids and dots */                    \
  SLOT(6, get_screen_limits, none, 4, ARG(word_out, max_x) ARG(word_out, max_y))                   \
  SLOT(7, get_color, byte, 0, )                                                                    \
  SLOT(8, set_color, none, 1, ARG(flag, index))                                                    \
  SLOT(9, get_zoom, word, 0, )                                                                     \
  SLOT(10, set_zoom, none, 1, ARG(word, divisor))                                                  \
  SLOT(11, set_clip_window, none, 4,                                                               \
       ARG(word, xmin) ARG(word, ymin) ARG(word, xmax) ARG(word, ymax))                            \
  SLOT(12, set_origin, none, 2, ARG(word, x) ARG(word, y))                                         \
  SLOT(15, save_state, none, 0, )                                                                  \
  SLOT(16, restore_state, none, 0, )                                                               \
  SLOT(18, no_op, none, 3, ARG(word, a) ARG(word, b) ARG(word, c))                                 \
  SLOT(19, bus_line, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))             \
  SLOT(20, bus_line_rel, none, 2, ARG(word, dx) ARG(word, dy))                                     \
  SLOT(23, dashed_line, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))          \
  SLOT(24, dashed_line_rel, none, 2, ARG(word, dx) ARG(word, dy))                                  \
  SLOT(25, draw_grid, none, 1, ARG(word, spacing))                                                 \
  SLOT(26, draw_grid_offset, none, 3, ARG(word, spacing) ARG(word, ox) ARG(word, oy))              \
  SLOT(27, dot_pattern, none, 3, ARG(word, count) ARG(data_in, points))                            \
  SLOT(28, line, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))                 \
  SLOT(29, line_rel, none, 2, ARG(word, dx) ARG(word, dy))                                         \
  SLOT(30, move_to, none, 2, ARG(word, x) ARG(word, y))                                            \
  SLOT(31, move_rel, none, 2, ARG(word, dx) ARG(word, dy))                                         \
  SLOT(43, clear_rect, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))           \
  SLOT(44, fill_rect, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))            \
  SLOT(45, invert_rect, none, 4, ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2))          \
  /* shapes/: ovals, thick arcs and tracks */                                                      \
  SLOT(17, thick_arc, none, 8,                                                                     \
       ARG(word, cx) ARG(word, cy) ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2)         \
           ARG(word, inner_radius) ARG(word, width))                                               \
  SLOT(21, oval, none, 5, ARG(word, x) ARG(word, y) ARG(word, rx) ARG(word, ry) ARG(flag, filled)) \
  SLOT(22, oval_rel, none, 5,                                                                      \
       ARG(word, dx) ARG(word, dy) ARG(word, rx) ARG(word, ry) ARG(flag, filled))                  \
  SLOT(41, draw_track, none, 6,                                                                    \
       ARG(word, x1) ARG(word, y1) ARG(word, x2) ARG(word, y2) ARG(word, width) ARG(flag, kind))   \
  SLOT(42, draw_track_rel, none, 4, ARG(word, dx) ARG(word, dy) ARG(word, width) ARG(flag, kind))  \
  /* text/: the banner, bitmap and stroke text, images */                                          \
  SLOT(5, show_banner, none, 0, )                                                                  \
  SLOT(32, draw_image_rel, none, 9,                                                                \
       ARG(data_in, image) ARG(word, rows) ARG(word, row_bytes) ARG(word, dx) ARG(word, dy)        \
           ARG(word, last_column) ARG(word, last_row) ARG(flag, orientation))                      \
  SLOT(33, draw_text, none, 5, ARG(word, limit) ARG(text_in, text) ARG(word, x) ARG(word, y))      \
  SLOT(34, draw_text_rel, none, 5,                                                                 \
       ARG(word, limit) ARG(text_in, text) ARG(word, dx) ARG(word, dy))                            \
  SLOT(35, draw_stroke_text, none, 6,                                                              \
       ARG(word, limit) ARG(text_in, text) ARG(word, x) ARG(word, y) ARG(word, scale))             \
  SLOT(36, draw_stroke_text_rel, none, 6,                                                          \
       ARG(word, limit) ARG(text_in, text) ARG(word, dx) ARG(word, dy) ARG(word, scale))           \
  SLOT(37, draw_counted_text, none, 4, ARG(counted_in, text) ARG(word, x) ARG(word, y))            \
  SLOT(38, draw_counted_text_rel, none, 4, ARG(counted_in, text) ARG(word, dx) ARG(word, dy))      \
  SLOT(39, draw_counted_stroke_text, none, 5,                                                      \
       ARG(counted_in, text) ARG(word, x) ARG(word, y) ARG(word, scale))                           \
  SLOT(40, draw_counted_stroke_text_rel, none, 5,                                                  \
       ARG(counted_in, text) ARG(word, dx) ARG(word, dy) ARG(word, scale))                         \
  /* cursor/: the graphics cursor */                                                               \
  SLOT(13, show_cursor, none, 3, ARG(flag, visible) ARG(word, x) ARG(word, y))                     \
  SLOT(14, set_cursor_style, none, 2, ARG(flag, style) ARG(word, size))

// Slot 48 repeats slot 46: code that writes one definition per operation
// passes it over with EGADRV_UNLESS_REPEAT(number, X), which stands for X on
// every other row and for a macro that takes its arguments and expands to
// nothing on that one.
#define EGADRV_SLOT_REPEAT_48 ~, EGADRV_SLOT_SKIP
#define EGADRV_SLOT_SKIP(...)
#define EGADRV_SLOT_PICK_(first, second, ...) second
#define EGADRV_SLOT_PICK(...) EGADRV_SLOT_PICK_(__VA_ARGS__)
#define EGADRV_UNLESS_REPEAT(number, X) EGADRV_SLOT_PICK(EGADRV_SLOT_REPEAT_##number, X, )
