#pragma once

#include <stdint.h>

#include "driver/raster/row_pattern.h"
#include "driver/state/mapping.h"

namespace egadrv {

struct Drawing;

// World-space lines: clipped to the window, mapped, drawn; each leaves the
// current point at the line's end.
void line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void line_rel(Drawing& d, int16_t dx, int16_t dy);
void dashed_line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void dashed_line_rel(Drawing& d, int16_t dx, int16_t dy);

// What a line from the current point by (dx, dy) hands to the raster layer:
// nothing, one pixel (a), or a line from a to b in the order it is drawn.
// Each moves the current point exactly as the line does.
enum class DeviceLineKind : uint8_t { none, point, line };
struct DeviceLine {
  DeviceLineKind kind;
  WordPoint a, b;
};
DeviceLine solid_line_segment(Drawing& d, int16_t dx, int16_t dy);
DeviceLine dashed_line_segment(Drawing& d, int16_t dx, int16_t dy);

// A horizontal world line from x1 to x2 made ready for any number of world
// rows: draw_world_row(d, world_row(d, x1, x2), y) does exactly what
// line(d, x1, y, x2, y) does (pixels, accesses, port writes, current point).
struct WorldRow {
  int16_t end;     // x2, where the current point is left
  bool in_window;  // some of x1..x2 lies in the window's columns
  RowPattern device;
};
WorldRow world_row(Drawing& d, int16_t x1, int16_t x2);
void draw_world_row(Drawing& d, const WorldRow& row, int16_t y);

}  // namespace egadrv
