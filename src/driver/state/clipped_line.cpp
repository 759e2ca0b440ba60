#include "driver/state/clipped_line.h"

#include "driver/base/span.h"
#include "driver/base/word.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster_line.h"
#include "driver/raster/screen_bounds.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/drawing.h"
#include "driver/state/line_clipper.h"
#include "driver/state/mapping.h"

namespace egadrv {
namespace {

// An axis-parallel line's run, in either order, cut to the window's run
// and ordered ascending.
bool clamp_run(int16_t a, int16_t b, int16_t lo, int16_t hi, int16_t& first, int16_t& last) {
  Span run{};
  if (!cut_span_in_window(a, b, lo, hi, run)) return false;
  first = run.first;
  last = run.last;
  return true;
}

// Axis-parallel solid lines: comparisons and clamping only.
bool clip_vertical(const DrawState& s, int16_t x, int16_t y1, int16_t y2, WorldSegment& g) {
  if (x < s.clip_xmin || x > s.clip_xmax) return false;
  g.x1 = g.x2 = x;
  return clamp_run(y1, y2, s.clip_ymin, s.clip_ymax, g.y1, g.y2);
}

bool clip_horizontal(const DrawState& s, int16_t y, int16_t x1, int16_t x2, WorldSegment& g) {
  if (y < s.clip_ymin || y > s.clip_ymax) return false;
  g.y1 = g.y2 = y;
  return clamp_run(x1, x2, s.clip_xmin, s.clip_xmax, g.x1, g.x2);
}

// Starts a line at the current point and moves the current point to its
// end before anything is clipped.
WorldSegment start_line(Drawing& d, int16_t dx, int16_t dy) {
  DrawState& s = d.draw;
  const WorldSegment g{s.current_x, s.current_y, add16(s.current_x, dx), add16(s.current_y, dy)};
  move_to(d, g.x2, g.y2);
  return g;
}

DeviceLine mapped(Drawing& d, const WorldSegment& g) {
  const WordPoint a = map_to_device(d, g.x1, g.y1);
  const WordPoint b = map_to_device(d, g.x2, g.y2);
  if (a.x == b.x && a.y == b.y) return DeviceLine{DeviceLineKind::point, a, a};
  return DeviceLine{DeviceLineKind::line, a, b};
}

}  // namespace

DeviceLine solid_line_segment(Drawing& d, int16_t dx, int16_t dy) {
  WorldSegment g = start_line(d, dx, dy);
  bool visible;
  if (dx == 0)
    visible = clip_vertical(d.draw, g.x1, g.y1, g.y2, g);
  else if (dy == 0)
    visible = clip_horizontal(d.draw, g.y1, g.x1, g.x2, g);
  else
    visible = clip_segment(d.draw, g);
  if (!visible) return DeviceLine{DeviceLineKind::none, {0, 0}, {0, 0}};
  DeviceLine l = mapped(d, g);
  // The raster line wants vertical lines top down and horizontal ones left
  // to right; slanted lines keep the clipper's order.
  const bool reverse = l.a.x == l.b.x ? l.a.y > l.b.y : (l.a.y == l.b.y && l.a.x > l.b.x);
  if (reverse) {
    swap_values(l.a, l.b);
  }
  return l;
}

// Every dashed line goes through the general clipper and keeps the order
// the clipper leaves it in; the dash pattern starts again at the visible
// segment's own start.
DeviceLine dashed_line_segment(Drawing& d, int16_t dx, int16_t dy) {
  WorldSegment g = start_line(d, dx, dy);
  if (!clip_segment(d.draw, g)) return DeviceLine{DeviceLineKind::none, {0, 0}, {0, 0}};
  return mapped(d, g);
}

void line_rel(Drawing& d, int16_t dx, int16_t dy) {
  const DrawState& s = d.draw;
  if (dy == 0) {
    draw_world_row(d, world_row(d, s.current_x, add16(s.current_x, dx)), s.current_y);
    return;
  }
  const DeviceLine l = solid_line_segment(d, dx, dy);
  if (l.kind == DeviceLineKind::point)
    plot_point(d, l.a.x, l.a.y);
  else if (l.kind == DeviceLineKind::line)
    raster_line(d, l.a.x, l.a.y, l.b.x, l.b.y);
}

// The run is clipped as clip_horizontal clips it (a run of one point as
// clip_vertical would, which comes to the same), its ends are mapped, and
// the pattern between them is the one raster_line writes; which scan line
// it lands on is left to draw_world_row.
WorldRow world_row(Drawing& d, int16_t x1, int16_t x2) {
  const DrawState& s = d.draw;
  const int16_t end = x2;
  if (x1 > x2) {
    swap_values(x1, x2);
  }
  x1 = max(x1, s.clip_xmin);
  x2 = min(x2, s.clip_xmax);
  if (x1 > x2) return WorldRow{end, false, {}};
  return WorldRow{end, true, row_pattern(map_x(d, x1), map_x(d, x2), 0x00)};
}

void draw_world_row(Drawing& d, const WorldRow& row, int16_t y) {
  const DrawState& s = d.draw;
  move_to(d, row.end, y);
  if (!row.in_window || y < s.clip_ymin || y > s.clip_ymax) return;
  send_draw_mode(d.pc, d.raster);
  const int16_t device_y = map_y(d, y);
  if (y_on_screen(device_y)) write_row(d.pc, row_start(device_y), row.device);
}

void line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  move_to(d, x1, y1);
  line_rel(d, sub16(x2, x1), sub16(y2, y1));
}

void dashed_line_rel(Drawing& d, int16_t dx, int16_t dy) {
  const DeviceLine l = dashed_line_segment(d, dx, dy);
  if (l.kind == DeviceLineKind::point)
    plot_point(d, l.a.x, l.a.y);
  else if (l.kind == DeviceLineKind::line)
    dashed_raster_line(d, l.a.x, l.a.y, l.b.x, l.b.y);
}

void dashed_line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  move_to(d, x1, y1);
  dashed_line_rel(d, sub16(x2, x1), sub16(y2, y1));
}

}  // namespace egadrv
