#include "driver/shapes/span_table.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/state/clipped_line.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/mapping.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

uint16_t left_at(int16_t j) {
  return static_cast<uint16_t>(4 * j);
}
uint16_t world_row_at(int16_t j) {
  return static_cast<uint16_t>(span_world_rows_base + 2 * j);
}

void write_word(Pc& pc, const SpanTable& t, uint16_t at, int16_t v) {
  pc.poke16(t.segment, at, static_cast<uint16_t>(v));
}

// zoom_lookup at divisors other than 1, the table's entry read in place when
// the table holds it.
[[gnu::always_inline]] inline uint16_t zoomed_value(Drawing& d, uint16_t v) {
  const DrawState& s = d.draw;
  return v < s.zoom_table_built ? d.pc.peek16(s.zoom_table, static_cast<uint16_t>(v << 1))
                                : zoom_lookup(d, v);
}

// The device column of window column x, as map_x gives it at divisors other
// than 1 but without its stop at 32767, which a cut at the screen cannot
// tell apart.
[[gnu::always_inline]] inline int32_t zoomed_column(Drawing& d, int16_t x) {
  return int32_t{zoomed_value(d, static_cast<uint16_t>(x - d.draw.clip_xmin))} + d.draw.origin_x;
}

// Entry of world row y, or -1 when the table does not hold that row.
int16_t entry_of(Drawing& d, const SpanTable& t, int16_t y) {
  int32_t j;
  if (!t.device_rows) {
    j = y - t.first_row;
  } else {
    const DrawState& s = d.draw;
    if (y < s.clip_ymin || y > s.clip_ymax) return -1;
    const uint16_t v = static_cast<uint16_t>(y - s.clip_ymin);
    j = int32_t{zoomed_value(d, v)} + s.origin_y - t.first_scan_row;
  }
  // One unsigned comparison: a negative j is beyond any row count.
  return static_cast<uint32_t>(j) < static_cast<uint16_t>(t.row_count) ? static_cast<int16_t>(j)
                                                                       : -1;
}

// t * delta / n rounded with halves upward, the signed quotient truncated
// toward zero. Worked on magnitudes: with |delta| <= n <= 65535 the product
// and the half-divisor sum both fit in 32 unsigned bits.
int32_t interpolate(uint32_t t, int32_t delta, uint32_t n) {
  const uint32_t h = n / 2;
  const uint32_t p = t * magnitude(delta);
  if (delta >= 0) return static_cast<int32_t>((p + h) / n);
  if (p <= h) return static_cast<int32_t>((h - p) / n);
  return -static_cast<int32_t>((p - h) / n);
}

// Widens entry j to [from, to] and counts it among the entries in use; at
// divisors other than 1 an entry that was empty also remembers world row y.
void widen_entry(Drawing& d, SpanTable& t, int16_t j, int16_t y, int16_t from, int16_t to) {
  if (d.pc.far_widen_word_pair(t.segment, left_at(j), from, to) && t.device_rows)
    write_word(d.pc, t, world_row_at(j), y);
  if (j < t.used_first) t.used_first = j;
  if (j > t.used_last) t.used_last = j;
}

// A run of span_add_line: at divisor 1 row y is entry y - first_row, widened
// directly, and the line counts the entries it reaches itself.
[[gnu::always_inline]] inline void add_line_run(Drawing& d, SpanTable& t, int16_t y, int16_t from,
                                                int16_t to) {
  const int32_t j = y - t.first_row;
  if (t.device_rows)
    span_add_run(d, t, y, from, to);
  else if (static_cast<uint32_t>(j) < static_cast<uint16_t>(t.row_count))
    d.pc.far_widen_word_pair(t.segment, static_cast<uint16_t>(4 * j), from, to);
}

}  // namespace

// Computed without wrap-around, so that a window taller than 32767 rows
// still gives its true last row on the screen. At other divisors the table
// holds scan lines rather than world rows, and every row of the window is a
// candidate: those below the screen are dropped one by one.
int32_t span_last_row(const DrawState& s) {
  if (s.zoom != 1) return s.clip_ymax;
  const int32_t height = int32_t{s.clip_ymax} - s.clip_ymin;
  const int32_t bottom = height + s.origin_y < max_y ? height + s.origin_y : max_y;
  return s.clip_ymin + bottom - s.origin_y;
}

int16_t span_row_count(Driver& d, const FarPtr& work_buffer) {
  return span_table(d, work_buffer).row_count;
}

// The table starts at the first row that lands on the screen: with a
// negative origin_y the rows above the screen are left out rather than
// given entries, so there are never more than 350 entries whatever the
// origin. Without a WorkBuffer, or with a window that holds no point, the
// table has no rows and a span-filled shape draws nothing.
//
// At divisors other than 1 entry j is scan line first_scan_row + j and
// collects every world row that maps onto it, so a zoomed shape keeps the
// size of the lines and outlines around it and each scan line is drawn
// once (several world rows on one scan line would otherwise cancel in XOR).
SpanTable span_table(Driver& d, const FarPtr& work_buffer) {
  const DrawState& s = d.draw;
  SpanTable t{};
  t.segment = work_buffer.segment;
  t.device_rows = s.zoom != 1;
  t.empty_left = saturate16(int32_t{s.clip_xmax} + 2);
  t.empty_right = saturate16(int32_t{s.clip_xmin} - 2);
  const int32_t top = s.origin_y > 0 ? s.origin_y : 0;
  t.first_scan_row = static_cast<int16_t>(top < max_y ? top : max_y);
  int32_t count = 0;
  if (t.segment != 0 && s.clip_xmin <= s.clip_xmax && s.clip_ymin <= s.clip_ymax) {
    if (!t.device_rows) {
      t.first_row = s.clip_ymin + (top - s.origin_y);
      count = span_last_row(s) - t.first_row + 1;
    } else {
      const uint16_t height = static_cast<uint16_t>(s.clip_ymax - s.clip_ymin);
      int32_t bottom = int32_t{zoom_lookup(d, height)} + s.origin_y;
      if (bottom > max_y) bottom = max_y;
      count = bottom - top + 1;
    }
  }
  t.row_count = static_cast<int16_t>(clamp<int32_t>(count, 0, span_max_rows));
  t.used_first = span_max_rows;
  t.used_last = -1;
  return t;
}

void span_clear(Pc& pc, SpanTable& t) {
  span_clear_rows(pc, t, t.first_row, t.first_row + t.row_count);
}

void span_clear_rows(Pc& pc, SpanTable& t, int32_t top, int32_t bottom) {
  int32_t first = 0, last = t.row_count - 1;
  if (!t.device_rows) {
    first = max<int32_t>(first, top - t.first_row);
    last = min<int32_t>(last, bottom - t.first_row);
  }
  if (first <= last)
    pc.far_fill_word_pairs(t.segment, static_cast<uint16_t>(4 * first),
                           static_cast<uint16_t>(last - first + 1), t.empty_left, t.empty_right);
  t.used_first = span_max_rows;
  t.used_last = -1;
}

void span_mark_used(SpanTable& t, int32_t first, int32_t last) {
  if (first < 0) first = 0;
  if (last >= t.row_count) last = t.row_count - 1;
  if (first > last) return;
  if (first < t.used_first) t.used_first = static_cast<int16_t>(first);
  if (last > t.used_last) t.used_last = static_cast<int16_t>(last);
}

// The first point of a row sets both extents. The empty values alone would
// do that only for points within two units of the window's x range: a row
// lying wholly outside it would keep an extent reaching back to the window
// edge, which the scan-line fill, cut at the screen and not at the window,
// would then draw.
void span_add_run(Drawing& d, SpanTable& t, int16_t y, int16_t from, int16_t to) {
  const int16_t j = entry_of(d, t, y);
  if (j >= 0) widen_entry(d, t, j, y, from, to);
}

void span_add_segment(Drawing& d, SpanTable& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int32_t ax = abs32(int32_t{x2} - x1);
  const int32_t ay = abs32(int32_t{y2} - y1);
  if (ax <= ay) {
    if (y2 < y1) {
      swap_values(x1, x2);
      swap_values(y1, y2);
    }
    const int32_t dx = int32_t{x2} - x1;
    const uint32_t n = ay == 0 ? 1u : static_cast<uint32_t>(ay);
    // Rows outside the window never reach the table: walk only the others.
    const int32_t from = y1 > d.draw.clip_ymin ? y1 : d.draw.clip_ymin;
    const int32_t to = y2 < d.draw.clip_ymax ? y2 : d.draw.clip_ymax;
    for (int32_t y = from; y <= to; ++y) {
      const int32_t q = interpolate(static_cast<uint32_t>(y - y1), dx, n);
      span_add_point(d, t, static_cast<int16_t>(x1 + q), static_cast<int16_t>(y));
    }
  } else {
    if (x2 < x1) {
      swap_values(x1, x2);
      swap_values(y1, y2);
    }
    const int32_t dy = int32_t{y2} - y1;
    const uint32_t n = static_cast<uint32_t>(ax);
    // The points of one row lie side by side: each row is widened once, when
    // the next point lies on another row or there is none (the first point,
    // with no offset, lies on y1; the row past x2 is found but not used, its
    // product still within 32 bits).
    int16_t run_y = y1, run_from = x1;
    for (int16_t x = x1;; ++x) {
      const bool last = x == x2;
      const int16_t y =
          static_cast<int16_t>(y1 + interpolate(static_cast<uint32_t>(int32_t{x} + 1 - x1), dy, n));
      if (last || y != run_y) {
        span_add_run(d, t, run_y, run_from, x);
        if (last) break;
        run_y = y;
        run_from = static_cast<int16_t>(x + 1);
      }
    }
  }
}

void span_add_line(Drawing& d, SpanTable& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // At divisor 1 row y is entry y - first_row: each run widens its entry
  // directly, and the entries reached (every row from y1 to y2) are counted
  // once at the end.
  if (!t.device_rows) span_mark_used(t, min(y1, y2) - t.first_row, max(y1, y2) - t.first_row);
  const int32_t ax = abs32(int32_t{x2} - x1);
  const int32_t ay = abs32(int32_t{y2} - y1);
  if (ax > ay) {
    const int32_t e = 2 * ay, ne = 2 * ay - 2 * ax;
    int32_t dv = 2 * ay - ax;
    if (x1 > x2) {
      swap_values(x1, x2);
      swap_values(y1, y2);
    }
    const int16_t s = y1 > y2 ? -1 : 1;
    // The points of one row lie side by side: each row is widened once.
    int16_t y = y1, run_from = x1;
    for (int16_t x = x1;; ++x) {
      const bool last = x == x2;
      if (last || dv > 0) {
        add_line_run(d, t, y, run_from, x);
        if (last) break;
        y = static_cast<int16_t>(y + s);
        run_from = static_cast<int16_t>(x + 1);
        dv += ne;
      } else {
        dv += e;
      }
    }
  } else {
    // y-major, or diagonal (ax = ay): then the decision term stays positive
    // and every step moves x too.
    const int32_t e = 2 * ax, ne = 2 * ax - 2 * ay;
    int32_t dv = 2 * ax - ay;
    if (y1 > y2) {
      swap_values(x1, x2);
      swap_values(y1, y2);
    }
    const int16_t s = x1 > x2 ? -1 : 1;
    for (int16_t x = x1, y = y1;; ++y) {
      add_line_run(d, t, y, x, x);
      if (y == y2) break;
      if (dv > 0) {
        x = static_cast<int16_t>(x + s);
        dv += ne;
      } else {
        dv += e;
      }
    }
  }
}

namespace {

// At other divisors each entry is a scan line, drawn as line(d, left, y,
// right, y) draws it for the world row y the entry remembers, which lies in
// the window and maps to scan line first_scan_row + j, on the screen: the
// run cut to the window's columns and mapped, its mapped ends in either
// order, the draw mode, then the run cut at the screen.
//
// The current point is set once, at the end, where the last row's `line`
// leaves it.
void fill_scan_lines(Drawing& d, const SpanTable& t) {
  const DrawState& s = d.draw;
  int16_t last = -1, end = 0;
  for (int16_t j = t.used_first; j <= t.used_last; ++j) {
    const uint32_t pair = d.pc.far_read_word_pair(t.segment, left_at(j));
    const int16_t left = static_cast<int16_t>(pair), right = static_cast<int16_t>(pair >> 16);
    if (left > right || left > s.clip_xmax || right < s.clip_xmin) continue;
    last = j;
    end = right;
    int32_t xs = zoomed_column(d, max(left, s.clip_xmin));
    int32_t xe = zoomed_column(d, min(right, s.clip_xmax));
    if (xs > xe) swap_values(xs, xe);
    xs = max<int32_t>(xs, 0);
    xe = min<int32_t>(xe, max_x);
    send_draw_mode(d.pc, d.raster);
    if (xs <= xe)
      d.pc.vram_row_span(row_start(static_cast<int16_t>(t.first_scan_row + j)),
                         static_cast<int16_t>(xs), static_cast<int16_t>(xe));
  }
  // The row word is read as the low half of a pair: one far access rather
  // than two.
  if (last >= 0)
    move_to(d, end, static_cast<int16_t>(d.pc.far_read_word_pair(t.segment, world_row_at(last))));
}

}  // namespace

// At divisor 1 each row is drawn as `line` draws it, without its dispatch:
// the run cut to the window, placed at the origin, the draw mode, then the
// run cut to the screen on the entry's scan line, which lies on the screen;
// the current point ends at the right end of the last row, as the last
// `line` leaves it. Placed, a row within the window's columns (a table has
// entries only for a window that holds points) keeps its ends in order, so
// both cuts are one: to the placed window's columns on the screen, lo..hi.
// The mapping's stop at 32767 never shows, as that lies beyond the screen.
void span_fill_world(Drawing& d, const SpanTable& t) {
  if (t.device_rows) {
    fill_scan_lines(d, t);
    return;
  }
  const DrawState& s = d.draw;
  const int32_t shift = int32_t{s.origin_x} - s.clip_xmin;
  const int32_t lo = s.origin_x > 0 ? s.origin_x : 0;
  const int32_t hi = min<int32_t>(s.clip_xmax + shift, max_x);
  for (int16_t j = t.used_first; j <= t.used_last; ++j) {
    const uint32_t pair = d.pc.far_read_word_pair(t.segment, left_at(j));
    const int16_t left = static_cast<int16_t>(pair), right = static_cast<int16_t>(pair >> 16);
    if (left > right || left > s.clip_xmax || right < s.clip_xmin) continue;
    move_to(d, right, static_cast<int16_t>(t.first_row + j));
    send_draw_mode(d.pc, d.raster);
    const int32_t xs = max<int32_t>(left + shift, lo), xe = min<int32_t>(right + shift, hi);
    if (xs <= xe)
      d.pc.vram_row_span(row_start(static_cast<int16_t>(t.first_scan_row + j)),
                         static_cast<int16_t>(xs), static_cast<int16_t>(xe));
  }
}

// At divisor 1 world units are placed as pixels, cut at the screen and not at
// the window; the columns are computed without wrap-around. At other
// divisors the rows are mapped as the lines around the shape are, as `line`
// draws them, cut at the window.
void span_fill_device(Drawing& d, const SpanTable& t) {
  if (t.device_rows) {
    span_fill_world(d, t);
    return;
  }
  // A row whose ends are in order stays so when cut to the screen, and is
  // off it when the cut reverses them.
  const DrawState& s = d.draw;
  const int32_t shift = int32_t{s.origin_x} - s.clip_xmin;
  for (int16_t j = t.used_first; j <= t.used_last; ++j) {
    const uint32_t pair = d.pc.far_read_word_pair(t.segment, left_at(j));
    const int16_t left = static_cast<int16_t>(pair), right = static_cast<int16_t>(pair >> 16);
    if (left > right) continue;
    const int32_t xs = max<int32_t>(left + shift, 0), xe = min<int32_t>(right + shift, max_x);
    if (xs > xe) continue;
    send_draw_mode(d.pc, d.raster);
    d.pc.vram_row_span(row_start(static_cast<int16_t>(t.first_scan_row + j)),
                       static_cast<int16_t>(xs), static_cast<int16_t>(xe));
  }
}

}  // namespace egadrv
