/*
 * Clears, fills or inverts a world rectangle by cutting it to the clip window one axis at a time,
 * mapping the remaining corners to device coordinates and handing them to the raster routine the
 * entry point chose.
 */
#include "driver/state/clipped_rect.h"

#include "driver/base/span.h"
#include "driver/raster/raster_rect.h"
#include "driver/state/drawing.h"
#include "driver/state/mapping.h"

namespace egadrv {
namespace {

using RasterRect = void (*)(Raster&, int16_t, int16_t, int16_t, int16_t);

void world_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, RasterRect act) {
  const DrawState& s = d.draw;
  // Corners out of order describe no rectangle; over an inverted window
  // nothing is drawn.
  Span x{}, y{};
  if (!cut_ordered_span_in_window(x1, x2, s.clip_xmin, s.clip_xmax, x)) return;
  if (!cut_ordered_span_in_window(y1, y2, s.clip_ymin, s.clip_ymax, y)) return;
  // The cut comes before the mapping because map_x and map_y take the distance from the window
  // minimum as an unsigned word, so a corner left of clip_xmin would wrap to a large offset.
  act(d, map_x(d, x.first), map_y(d, y.first), map_x(d, x.last), map_y(d, y.last));
}

}  // namespace

void clear_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_clear_rect);
}

void fill_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_fill_rect);
}

void invert_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_invert_rect);
}

}  // namespace egadrv
