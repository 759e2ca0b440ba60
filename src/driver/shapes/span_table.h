#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

class Pc;
struct Drawing;
struct Driver;
struct DrawState;

// Most entries a table ever holds: one per scan line.
inline constexpr int16_t span_max_rows = 350;
// At divisors other than 1 each entry also remembers one world row that lands
// on its scan line, in a second array behind the extents.
inline constexpr uint16_t span_world_rows_base = 4 * span_max_rows;

// Per-row x extents of one filled shape, kept at the start of the WorkBuffer:
// entry j is two signed words, left_x then right_x, at byte 4j. A row is
// empty while left_x > right_x. The record says where the table lies and
// which rows it holds; it is computed from the drawing state at the start of
// each shape and lives for that one call.
struct SpanTable {
  uint16_t segment;        // the WorkBuffer; 0 when there is none
  bool device_rows;        // zoom other than 1: one entry per scan line
  int32_t first_row;       // divisor 1: the world row of entry 0
  int16_t first_scan_row;  // the scan line of entry 0
  int16_t row_count;       // entries in use, 0..span_max_rows
  int16_t empty_left;      // clip_xmax + 2
  int16_t empty_right;     // clip_xmin - 2
  // The entries points have reached since span_clear (none while
  // used_first > used_last); all others are empty.
  int16_t used_first;
  int16_t used_last;
};

// The last world row the table holds (at divisor 1: the last row of the
// window that still lies on the screen), and the number of entries.
int32_t span_last_row(const DrawState& s);
int16_t span_row_count(Driver& d, const FarPtr& work_buffer);
// The table for the drawing state in the WorkBuffer at `work_buffer`.
// The whole Driver: on the Drawing alone the table's setup costs image bytes and instructions.
SpanTable span_table(Driver& d, const FarPtr& work_buffer);

void span_clear(Pc& pc, SpanTable& t);
// span_clear for a shape whose points lie on world rows top..bottom: at
// divisor 1 only their entries are emptied, the only ones it reaches.
void span_clear_rows(Pc& pc, SpanTable& t, int32_t top, int32_t bottom);
// At divisor 1, after entries first..last (either end possibly outside the
// table; none when first > last) were widened directly: counts those the table
// holds among the entries in use.
void span_mark_used(SpanTable& t, int32_t first, int32_t last);
// The points (from, y) .. (to, y), from <= to, each as a run of one.
void span_add_run(Drawing& d, SpanTable& t, int16_t y, int16_t from, int16_t to);
[[gnu::always_inline]] inline void span_add_point(Drawing& d, SpanTable& t, int16_t x, int16_t y) {
  span_add_run(d, t, y, x, x);
}
// A straight edge by interpolation, rounding each coordinate.
void span_add_segment(Drawing& d, SpanTable& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A straight edge by the Bresenham walk.
void span_add_line(Drawing& d, SpanTable& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Draw every non-empty row: through `line` in world coordinates, or straight
// onto the scan lines, cut at the screen's edges.
void span_fill_world(Drawing& d, const SpanTable& t);
void span_fill_device(Drawing& d, const SpanTable& t);

}  // namespace egadrv
