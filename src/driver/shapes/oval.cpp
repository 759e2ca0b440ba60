#include "driver/shapes/oval.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster_line.h"
#include "driver/shapes/span_table.h"
#include "driver/shapes/track.h"
#include "driver/state/clipped_line.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/mapping.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

// The eight points of a step, in the order they are plotted, as (row << 4) |
// column: columns a, b, -b, -a and rows b, a, -a, -b, that is ( a, b),
// ( b, a), ( b, -a), (-b, -a), (-b, a), ( a, -b), (-a, -b), (-a, b).
constexpr uint8_t eight_points[8] = {0x00, 0x11, 0x21, 0x22, 0x12, 0x30, 0x33, 0x03};

// One step of the midpoint stepper: the increments are raised before they
// are used. Returns true when the step was diagonal (b is to go down).
bool step(OvalStepper& st) {
  st.step_e = add16(st.step_e, 2);
  if (st.decision < 0) {
    st.step_se = add16(st.step_se, 2);
    st.decision = add16(st.decision, st.step_e);
    return false;
  }
  st.step_se = add16(st.step_se, 4);
  st.decision = add16(st.decision, st.step_se);
  return true;
}

// Whether an outline whose box (x +- rx, y +- ry) lies in the window also
// lies on the screen at divisor 1: each point is then the device pixel of
// the centre plus its offset, which `centre` receives, and needs neither
// clipping nor mapping.
bool outline_on_screen(const DrawState& s, int16_t x, int16_t y, int16_t rx, int16_t ry,
                       WordPoint& centre) {
  if (s.zoom != 1) return false;
  const int32_t cx = int32_t{x} - s.clip_xmin + s.origin_x;
  const int32_t cy = int32_t{y} - s.clip_ymin + s.origin_y;
  if (cx < rx || cx + rx > max_x || cy < ry || cy + ry > max_y) return false;
  centre = {static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
  return true;
}

// The eight points of plot_eight, in its order, written straight to the
// screen around the device centre c: each is one of four scan lines and one
// of four columns.
[[gnu::noinline]] void plot_eight_on_screen(Pc& pc, WordPoint c, int16_t ax, int16_t ay, int16_t bx,
                                            int16_t by) {
  const uint16_t rows[4] = {
      row_start(static_cast<int16_t>(c.y + by)), row_start(static_cast<int16_t>(c.y + ay)),
      row_start(static_cast<int16_t>(c.y - ay)), row_start(static_cast<int16_t>(c.y - by))};
  const int16_t columns[4] = {static_cast<int16_t>(c.x + ax), static_cast<int16_t>(c.x + bx),
                              static_cast<int16_t>(c.x - bx), static_cast<int16_t>(c.x - ax)};
  for (uint8_t point : eight_points) {
    const int16_t x = columns[point & 3];
    write_mask(pc, static_cast<uint16_t>(rows[point >> 4] + (static_cast<uint16_t>(x) >> 3)),
               pixel_bits[x & 7]);
  }
}

// `direct`: the outline lies in the window and on the screen around the
// device centre `centre`.
void outline(Driver& d, int16_t x, int16_t y, int16_t rx, int16_t ry, int16_t r, bool direct,
             WordPoint centre) {
  const int16_t off = static_cast<int16_t>(d.oval.offset);
  if (d.oval.mode == 1) {
    line(d, add16(x, -off), add16(y, ry), add16(x, off), add16(y, ry));
    line(d, add16(x, -off), add16(y, -ry), add16(x, off), add16(y, -ry));
  } else if (d.oval.mode == 0xFF) {
    line(d, add16(x, rx), add16(y, -off), add16(x, rx), add16(y, off));
    line(d, add16(x, -rx), add16(y, -off), add16(x, -rx), add16(y, off));
  }
  prepare_plotting(d);
  move_to(d, x, y);
  const int16_t sx = d.oval.mode == 1 ? off : 0;
  const int16_t sy = d.oval.mode == 0xFF ? off : 0;
  int16_t a = 0, b = r;
  for (;;) {
    if (direct)
      plot_eight_on_screen(d.pc, centre, add16(a, sx), add16(a, sy), add16(b, sx), add16(b, sy));
    else
      plot_eight(d, a, b);
    if (a == b) return;
    if (step(d.oval)) --b;
    ++a;
    if (a > b) return;
  }
}

// The scan line world row y lands on, or -1 outside the clip window.
int32_t scan_line_of(Drawing& d, int16_t y) {
  const DrawState& s = d.draw;
  if (y < s.clip_ymin || y > s.clip_ymax) return -1;
  return zoom_lookup(d, static_cast<uint16_t>(y - s.clip_ymin));
}

// Whether the disc row `t` units from the centre row `y` (below it, or above
// it) is the one nearest the centre on its scan line: the widest there,
// whose mapped extent holds those of the others.
bool widest_on_its_scan_line(Drawing& d, int16_t y, int16_t t, bool below) {
  if (t == 0) return true;
  const int16_t row = add16(y, below ? t : static_cast<int16_t>(-t));
  const int16_t nearer = add16(row, below ? static_cast<int16_t>(-1) : 1);
  return scan_line_of(d, row) != scan_line_of(d, nearer);
}

// Where the rows of one disc go: straight to the screen as `line` draws them
// (divisor 1), into a span table, or to `line` one world row per scan line.
// Drawn straight, the columns of the last half-width s are kept for the
// next pair of the same width (the centre and the window stay as they are
// through one disc).
struct FillRows {
  SpanTable* table;
  bool one_per_scan_line;
  bool direct;       // the disc lies in the window and on the screen at divisor 1
  WordPoint centre;  // then: its device centre
  int16_t row_s;     // -1 before the first row
  WorldRow row;
};

// Rows y + t and y - t of a disc centred on (x, y), each from x - s to x + s.
void fill_row_pair(Drawing& d, int16_t x, int16_t y, int16_t s, int16_t t, FillRows& fill) {
  const int16_t left = add16(x, static_cast<int16_t>(-s)), right = add16(x, s);
  const int16_t below = add16(y, t), above = add16(y, static_cast<int16_t>(-t));
  if (fill.table != nullptr) {
    span_add_run(d, *fill.table, below, left, right);
    span_add_run(d, *fill.table, above, left, right);
    return;
  }
  if (fill.direct) {
    // Each row as line draws it when neither clipping nor mapping changes
    // it: straight onto its scan line, below the centre and then above it.
    int16_t u = t;
    for (int k = 0; k < 2; ++k) {
      move_to(d, right, add16(y, u));
      send_draw_mode(d.pc, d.raster);
      d.pc.vram_row_span(row_start(static_cast<int16_t>(fill.centre.y + u)),
                         static_cast<int16_t>(fill.centre.x - s),
                         static_cast<int16_t>(fill.centre.x + s));
      u = static_cast<int16_t>(-t);
    }
    return;
  }
  // Each row as line(d, left, row, right, row) would draw it.
  if (s != fill.row_s) {
    fill.row = world_row(d, left, right);
    fill.row_s = s;
  }
  const bool all = !fill.one_per_scan_line;
  if (all || widest_on_its_scan_line(d, y, t, true)) draw_world_row(d, fill.row, below);
  if (all || (t != 0 && widest_on_its_scan_line(d, y, t, false)))
    draw_world_row(d, fill.row, above);
}

// At divisor 1 the rows are drawn as `line` draws them, as many as the
// stepper visits: with `direct` (the disc in the window and on the screen
// around the device centre `centre`) straight onto their scan lines. At
// other divisors the disc keeps its world radius, the radius of
// the outline circle with the same arguments, and each scan line is drawn
// once: the rows are collected in the span table (the current point then
// ends at the right end of the lowest one), or, without a WorkBuffer, only
// the widest world row of each scan line is drawn, the centre row once.
// Both give the same picture, in OR and in XOR alike.
void filled_circle(Driver& d, int16_t x, int16_t y, int16_t r, bool direct, WordPoint centre) {
  SpanTable rows{};
  FillRows fill{nullptr, d.draw.zoom != 1, direct, centre, -1, {}};
  if (fill.one_per_scan_line) {
    rows = span_table(d, d.screen.work_buffer);
    if (rows.segment != 0) {
      span_clear(d.pc, rows);
      fill.table = &rows;
    }
  }
  int16_t a = 0, b = r;
  for (;;) {
    fill_row_pair(d, x, y, b, a, fill);
    if (step(d.oval)) {
      fill_row_pair(d, x, y, a, b, fill);
      --b;
    }
    ++a;
    if (a < b) continue;
    if (a == b) fill_row_pair(d, x, y, b, a, fill);
    break;
  }
  if (fill.table != nullptr) span_fill_world(d, *fill.table);
}

}  // namespace

// The offsets as four columns and four rows, taken in eight_points order.
[[gnu::noinline]] void plot_eight(Driver& d, int16_t a, int16_t b) {
  const int16_t off = static_cast<int16_t>(d.oval.offset);
  const int16_t sx = d.oval.mode == 1 ? off : 0;
  const int16_t sy = d.oval.mode == 0xFF ? off : 0;
  const int16_t ax = add16(a, sx), bx = add16(b, sx);
  const int16_t ay = add16(a, sy), by = add16(b, sy);
  const int16_t columns[4] = {ax, bx, static_cast<int16_t>(-bx), static_cast<int16_t>(-ax)};
  const int16_t rows[4] = {by, ay, static_cast<int16_t>(-ay), static_cast<int16_t>(-by)};
  for (uint8_t point : eight_points)
    plot_rel(d, columns[point & 3], rows[point >> 4]);
}

// A negative radius draws nothing, as a zero one does; so does a smaller
// radius above 16383, or an oval whose box x +- rx, y +- ry does not fit in
// world coordinates (its points would wrap around to the other side of the
// world).
void oval(Driver& d, int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t filled) {
  move_to(d, x, y);
  if (rx < 0 || ry < 0 || (rx < ry ? rx : ry) > oval_max_radius) return;
  const int32_t left = int32_t{x} - rx, right = int32_t{x} + rx;
  const int32_t top = int32_t{y} - ry, bottom = int32_t{y} + ry;
  if (!fits16(left) || !fits16(right) || !fits16(top) || !fits16(bottom)) return;
  const DrawState& s = d.draw;
  if (left > s.clip_xmax || right < s.clip_xmin || top > s.clip_ymax || bottom < s.clip_ymin)
    return;

  OvalStepper& st = d.oval;
  st.mode = rx == ry ? 0 : (rx > ry ? 1 : 0xFF);
  const int16_t r = rx < ry ? rx : ry;
  const int16_t big = rx < ry ? ry : rx;
  if (big == 0 || r == 0) return;
  st.offset = static_cast<uint16_t>(big - r);
  st.step_e = 1;
  st.decision = static_cast<int16_t>(1 - r);
  st.step_se = static_cast<int16_t>(1 - 2 * r);

  // In the window and on the screen, the points need neither clipping nor
  // mapping beyond the device centre's offset.
  WordPoint centre{};
  const bool direct = left >= s.clip_xmin && right <= s.clip_xmax && top >= s.clip_ymin &&
                      bottom <= s.clip_ymax && outline_on_screen(s, x, y, rx, ry, centre);
  if (filled == 0) {
    outline(d, x, y, rx, ry, r, direct, centre);
    return;
  }
  const int16_t off = static_cast<int16_t>(st.offset);
  if (st.mode == 0) {
    filled_circle(d, x, y, r, direct, centre);
  } else if (st.mode == 1) {
    // The caps of the track call oval again and overwrite the stepper: this
    // hand-off is the last thing done here.
    draw_track(d, add16(x, static_cast<int16_t>(-off)), y, add16(x, off), y,
               static_cast<int16_t>(2 * ry + 1), 2);
  } else {
    draw_track(d, x, add16(y, static_cast<int16_t>(-off)), x, add16(y, off),
               static_cast<int16_t>(2 * rx + 1), 2);
  }
}

void oval_rel(Driver& d, int16_t dx, int16_t dy, int16_t rx, int16_t ry, uint8_t filled) {
  oval(d, add16(d.draw.current_x, dx), add16(d.draw.current_y, dy), rx, ry, filled);
}

}  // namespace egadrv
