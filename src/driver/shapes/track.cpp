#include "driver/shapes/track.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/shapes/oval.h"
#include "driver/shapes/span_table.h"
#include "driver/state/clipped_line.h"
#include "driver/state/clipped_rect.h"
#include "driver/state/draw_state_ops.h"

namespace egadrv {
namespace {

// Out of line: its two uses in line are larger than two calls.
[[gnu::noinline]] int16_t sign16(int16_t v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// p / q rounded with halves upward.
uint32_t rounded_quotient(uint32_t p, uint32_t q) {
  return p / q + (2 * (p % q) >= q ? 1u : 0u);
}

// Marked cold (only outlined tracks draw their sides so): fewer bytes.
[[gnu::cold]] void line_between(Drawing& d, WordPoint a, WordPoint b) {
  line(d, a.x, a.y, b.x, b.y);
}

// Lines 2 and 4 are the centre line moved to either side by the current
// offset; lines 1 and 3 are moved one unit back toward it and reach one
// diagonal step further, covering what two 45-degree lines one step apart
// leave open.
void diagonal_bundle(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     const TrackGeometry& g) {
  const int16_t sx = static_cast<int16_t>(-sign16(g.ox));
  const int16_t sy = static_cast<int16_t>(-sign16(g.oy));
  int16_t u = g.ox, v = g.oy;
  // v steps toward 0 by one each pass, so the loop runs |oy| times (once at 0).
  for (;;) {
    line(d, add16(x1, -u), add16(y1, -v - sy), add16(x2, -u - sx), add16(y2, -v));
    line(d, add16(x1, -u), add16(y1, -v), add16(x2, -u), add16(y2, -v));
    line(d, add16(x1, u + sx), add16(y1, v), add16(x2, u), add16(y2, v + sy));
    line(d, add16(x1, u), add16(y1, v), add16(x2, u), add16(y2, v));
    u = add16(u, sx);
    v = add16(v, sy);
    if (v == 0) break;
  }
  line(d, x1, y1, x2, y2);
}

void span_body(Driver& d, const TrackGeometry& g, int16_t top, int16_t bottom) {
  SpanTable t = span_table(d, d.screen.work_buffer);
  span_clear_rows(d.pc, t, top, bottom);
  span_add_line(d, t, g.p1.x, g.p1.y, g.p3.x, g.p3.y);
  span_add_line(d, t, g.p1.x, g.p1.y, g.p2.x, g.p2.y);
  span_add_line(d, t, g.p2.x, g.p2.y, g.p4.x, g.p4.y);
  span_add_line(d, t, g.p3.x, g.p3.y, g.p4.x, g.p4.y);
  span_fill_device(d, t);
}

// Out of line, as is track_length (cold too: once per track): draw_track is
// smaller calling them.
[[gnu::noinline]] void draw_shape(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                  const TrackGeometry& g, int32_t last_row, uint8_t kind) {
  const bool axis =
      g.direction == TrackDirection::horizontal || g.direction == TrackDirection::vertical;
  // The corners' rows: a span-filled body reaches no others.
  const int16_t top = min(min(g.p1.y, g.p2.y), min(g.p3.y, g.p4.y));
  const int16_t bottom = max(max(g.p1.y, g.p2.y), max(g.p3.y, g.p4.y));
  if (!axis) {
    const DrawState& s = d.draw;
    if (min(min(g.p1.x, g.p2.x), min(g.p3.x, g.p4.x)) > s.clip_xmax ||
        max(max(g.p1.x, g.p2.x), max(g.p3.x, g.p4.x)) < s.clip_xmin || top > last_row ||
        bottom < s.clip_ymin)
      return;
  }
  if (kind == 0) {
    line_between(d, g.p1, g.p2);
    line_between(d, g.p1, g.p3);
    line_between(d, g.p4, g.p2);
    line_between(d, g.p4, g.p3);
    return;
  }
  if (axis) {
    fill_rect(d, min(g.p1.x, g.p4.x), min(g.p1.y, g.p4.y), max(g.p1.x, g.p4.x),
              max(g.p1.y, g.p4.y));
  } else if (g.direction == TrackDirection::diagonal && d.draw.zoom == 1) {
    diagonal_bundle(d, x1, y1, x2, y2, g);
  } else {
    // At other divisors a 45-degree body is span-filled like any slanted
    // one: the bundle's parallel world lines would fall on the same pixels
    // again and again (cancelling in XOR, and costing a multiple of the
    // screen for a wide track at a large divisor).
    span_body(d, g, top, bottom);
  }
  if (kind == 2 && g.h >= 2) {
    oval(d, x2, y2, g.h, g.h, 1);
    oval(d, x1, y1, g.h, g.h, 1);
  }
}

}  // namespace

[[gnu::noinline, gnu::cold]] uint16_t track_length(uint16_t a, uint16_t b) {
  const uint32_t n = uint32_t{a} * a + uint32_t{b} * b;
  uint32_t g = a > b ? a : b;
  uint32_t next = g;
  for (int i = 0; i < 8; ++i) {
    next = (g + rounded_quotient(n, g)) / 2;
    if (next == g) break;
    g = next;
  }
  return static_cast<uint16_t>(next == 0 ? 1 : next);
}

int16_t track_diagonal_offset(int16_t w) {
  return static_cast<int16_t>((7071u * static_cast<uint16_t>(w) + 5000u) / 10000u / 2u);
}

// A negative width draws nothing. End points within h + 1 of the edge of
// world coordinates would make the corners or the caps wrap around to the
// other side of the world, and slanted tracks with differences of more than
// 32767 units would overflow the length and offset arithmetic: such tracks
// are not drawn either. Horizontal and vertical ones may be of any length.
bool track_geometry(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                    TrackGeometry& g) {
  if (width < 0) return false;
  g.w = static_cast<int16_t>(width | 1);
  g.h = static_cast<int16_t>(g.w >> 1);
  const int32_t dx = int32_t{x2} - x1, dy = int32_t{y2} - y1;
  // Each end coordinate v must keep -32768 + m <= v <= 32767 - m, m = h + 1:
  // one unsigned comparison of v + 32768 - m against the room between.
  const int32_t low = 32768 - (g.h + 1);
  const uint32_t room = static_cast<uint32_t>(2 * low - 1);
  if (static_cast<uint32_t>(x1 + low) > room || static_cast<uint32_t>(x2 + low) > room ||
      static_cast<uint32_t>(y1 + low) > room || static_cast<uint32_t>(y2 + low) > room)
    return false;
  // The corners are the ends moved by (ox, oy) either way; an axis-parallel
  // track has its offset here and none in `g`.
  g.ox = g.oy = 0;
  int16_t ox = 0, oy = 0;
  if (dy == 0) {
    g.direction = TrackDirection::horizontal;
    oy = g.h;
  } else if (dx == 0) {
    g.direction = TrackDirection::vertical;
    ox = neg16(g.h);
  } else {
    if (abs32(dx) > 32767 || abs32(dy) > 32767) return false;
    if (abs32(dx) == abs32(dy)) {
      g.direction = TrackDirection::diagonal;
      const int16_t o = track_diagonal_offset(g.w);
      g.ox = dy > 0 ? o : static_cast<int16_t>(-o);
      g.oy = dx < 0 ? o : static_cast<int16_t>(-o);
    } else {
      g.direction = TrackDirection::oblique;
      const uint16_t adx = static_cast<uint16_t>(abs32(dx)), ady = static_cast<uint16_t>(abs32(dy));
      const uint16_t length = track_length(adx, ady);
      const uint16_t w = static_cast<uint16_t>(g.w);
      const int16_t lx = static_cast<int16_t>(rounded_quotient(uint32_t{w} * ady, length) / 2);
      const int16_t ly = static_cast<int16_t>(rounded_quotient(uint32_t{w} * adx, length) / 2);
      g.ox = dy < 0 ? static_cast<int16_t>(-lx) : lx;
      g.oy = dx > 0 ? static_cast<int16_t>(-ly) : ly;
    }
    ox = g.ox;
    oy = g.oy;
  }
  g.p1 = {add16(x1, ox), add16(y1, oy)};
  g.p2 = {add16(x1, -ox), add16(y1, -oy)};
  g.p3 = {add16(x2, ox), add16(y2, oy)};
  g.p4 = {add16(x2, -ox), add16(y2, -oy)};
  return true;
}

void draw_track(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                uint8_t kind) {
  const int32_t last_row = span_last_row(d.draw);
  TrackGeometry g;
  if (track_geometry(x1, y1, x2, y2, width, g)) draw_shape(d, x1, y1, x2, y2, g, last_row, kind);
  move_to(d, x2, y2);
}

void draw_track_rel(Driver& d, int16_t dx, int16_t dy, int16_t width, uint8_t kind) {
  const int16_t x = d.draw.current_x, y = d.draw.current_y;
  draw_track(d, x, y, add16(x, dx), add16(y, dy), width, kind);
}

}  // namespace egadrv
