#include "driver/shapes/thick_arc.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/shapes/span_table.h"

namespace egadrv {
namespace {

uint32_t square(int32_t v) {
  const uint32_t m = magnitude(v);
  return m * m;
}

// x of the point at height y on the circle of radius rho, on the given side.
int16_t circle_x(int16_t rho, int16_t y, bool left) {
  const uint32_t rr = square(rho), yy = square(y);
  const int16_t x = static_cast<int16_t>(round_sqrt(rr > yy ? rr - yy : 0));
  return left ? neg16(x) : x;
}

WordPoint on_ray(int16_t dy, int16_t rho, uint16_t length, bool left) {
  const int16_t y = scale_to_radius(dy, rho, length);
  return {circle_x(rho, y, left), y};
}

void add_edge(Drawing& d, SpanTable& t, int16_t cx, int16_t cy, WordPoint a, WordPoint b) {
  span_add_segment(d, t, add16(cx, a.x), add16(cy, a.y), add16(cx, b.x), add16(cy, b.y));
}

}  // namespace

uint32_t round_sqrt(uint32_t n) {
  uint32_t g = n >= 65536 ? 32768 : n >= 16384 ? 128 : n >= 1024 ? 32 : n >= 64 ? 8 : 2;
  uint32_t next = g;
  for (int i = 0; i < 14; ++i) {
    next = (n / g + g + 1) / 2;
    if (next == g) break;
    g = next;
  }
  return next;
}

int16_t scale_to_radius(int16_t v, int16_t rho, uint16_t length) {
  const uint32_t doubled = 2 * magnitude(v) * static_cast<uint16_t>(rho) / length;
  const int16_t scaled = static_cast<int16_t>((doubled + 1) / 2);
  return v < 0 ? neg16(scaled) : scaled;
}

void span_add_circle(Drawing& d, SpanTable& t, int16_t cx, int16_t cy, int16_t rho, int16_t ya,
                     int16_t yb, bool left) {
  // Rows outside the window never reach the table, nor at divisor 1 those it
  // has no entry for (off the screen; the entries lie within the window's
  // rows): their roots are skipped.
  const bool device = t.device_rows;
  const int32_t top = device ? d.draw.clip_ymin : t.first_row;
  const int32_t bottom = device ? d.draw.clip_ymax : t.first_row + t.row_count - 1;
  const int32_t from = max<int32_t>(ya < yb ? ya : yb, top - cy);
  const int32_t to = min<int32_t>(ya < yb ? yb : ya, bottom - cy);
  if (from > to) return;
  // The rays' heights are scaled to rho: every row lies within it.
  //
  // At divisor 1 row cy + y is entry j, one on per row: each point widens
  // its entry directly, and the entries reached are counted once at the end.
  CircleRows c = circle_rows(rho, from);
  const int16_t j_from = static_cast<int16_t>(cy + from - t.first_row);
  const int16_t j_to = static_cast<int16_t>(j_from + (to - from));
  const uint16_t segment = t.segment;
  // At other divisors first_row is 0 and j is the row itself.
  for (int16_t j = j_from;; ++j) {
    const int16_t x = static_cast<int16_t>(c.root);
    const int16_t px = add16(cx, left ? neg16(x) : x);
    if (!device)
      d.pc.far_widen_word_pair(segment, static_cast<uint16_t>(4 * j), px, px);
    else
      span_add_point(d, t, px, j);
    if (j == j_to) break;
    next_circle_row(c);
  }
  if (!device) span_mark_used(t, j_from, j_to);
}

// A negative width draws nothing, as a radius below 1 does. Sectors whose
// outer box or ray vectors do not fit in signed 16 bits are not drawn
// either: their roots and products would overflow.
void thick_arc(Driver& d, int16_t cx, int16_t cy, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
               int16_t r, int16_t width) {
  if (width < 0) return;
  const int16_t w = static_cast<int16_t>(width | 1);
  if (r <= 0) return;
  const int32_t outer = int32_t{r} + w - 1;
  if (outer <= 0 || outer > 32767) return;
  const int16_t big = static_cast<int16_t>(outer);
  const int32_t left_edge = int32_t{cx} - big, right_edge = int32_t{cx} + big;
  const int32_t top_edge = int32_t{cy} - big, bottom_edge = int32_t{cy} + big;
  if (!fits16_around(cx, big) || !fits16_around(cy, big)) return;
  const DrawState& s = d.draw;
  if (left_edge > s.clip_xmax || right_edge < s.clip_xmin || top_edge > s.clip_ymax ||
      bottom_edge < s.clip_ymin)
    return;

  const int32_t dx1 = int32_t{x1} - cx, dy1 = int32_t{y1} - cy;
  const int32_t dx2 = int32_t{x2} - cx, dy2 = int32_t{y2} - cy;
  if (!fits16(dx1) || !fits16(dy1) || !fits16(dx2) || !fits16(dy2)) return;
  bool left;
  if (dx1 > 0) {
    if (dx2 < 0) return;
    left = false;
  } else if (dx1 < 0) {
    if (dx2 > 0) return;
    left = true;
  } else if (dx2 != 0) {
    left = dx2 < 0;
  } else {
    left = dy1 > dy2;
  }

  SpanTable t = span_table(d, d.screen.work_buffer);
  const uint16_t l1 = static_cast<uint16_t>(round_sqrt(square(dx1) + square(dy1)));
  const uint16_t l2 = static_cast<uint16_t>(round_sqrt(square(dx2) + square(dy2)));
  const WordPoint i1 = on_ray(static_cast<int16_t>(dy1), r, l1, left);
  const WordPoint i2 = on_ray(static_cast<int16_t>(dy2), r, l2, left);
  const WordPoint o1 = on_ray(static_cast<int16_t>(dy1), big, l1, left);
  const WordPoint o2 = on_ray(static_cast<int16_t>(dy2), big, l2, left);

  span_clear_rows(d.pc, t, top_edge, bottom_edge);
  add_edge(d, t, cx, cy, i1, o1);
  add_edge(d, t, cx, cy, i2, o2);
  span_add_circle(d, t, cx, cy, r, i1.y, i2.y, left);
  span_add_circle(d, t, cx, cy, big, o1.y, o2.y, left);
  span_fill_world(d, t);
}

}  // namespace egadrv
