#include "driver/state/mapping.h"

#include "driver/raster/raster_line.h"
#include "driver/state/drawing.h"

namespace egadrv {
namespace {

// A value the table does not cover goes on as the table would: divided by
// the divisor the table was built for, or unchanged while the table holds
// its first fill (or there is none). This is the rare path of a window wider
// than the table's range; it never reads beyond the built entries.
uint16_t zoom_beyond_table(const DrawState& s, uint16_t v) {
  if (s.table_zoom == table_zoom_none) return v;
  return static_cast<uint16_t>(v / s.table_zoom);
}

// The device coordinate `offset` pixels on from `origin`. It stops at 32767
// instead of wrapping, so a point far beyond the right or bottom edge stays
// beyond it; every coordinate that fits in 16 bits comes out exact.
int16_t on_from_origin(uint16_t offset, int16_t origin) {
  const int32_t device = static_cast<int32_t>(offset) + origin;
  return device > 32767 ? static_cast<int16_t>(32767) : static_cast<int16_t>(device);
}

// Out of line, so that the register its far read needs is saved only on
// the way to the table, never on the way out at zoom 1.
[[gnu::noinline]] uint16_t zoom_table_entry(Drawing& d, uint16_t v) {
  return d.pc.peek16(d.draw.zoom_table, static_cast<uint16_t>(v << 1));
}

}  // namespace

uint16_t zoom_lookup(Drawing& d, uint16_t v) {
  const DrawState& s = d.draw;
  if (s.zoom == 1) return v;
  if (v < s.zoom_table_built) return zoom_table_entry(d, v);
  return zoom_beyond_table(s, v);
}

int16_t map_x(Drawing& d, int16_t x) {
  const uint16_t v = static_cast<uint16_t>(x - d.draw.clip_xmin);
  return on_from_origin(zoom_lookup(d, v), d.draw.origin_x);
}

int16_t map_y(Drawing& d, int16_t y) {
  const uint16_t v = static_cast<uint16_t>(y - d.draw.clip_ymin);
  return on_from_origin(zoom_lookup(d, v), d.draw.origin_y);
}

WordPoint map_to_device(Drawing& d, int16_t x, int16_t y) {
  return WordPoint{map_x(d, x), map_y(d, y)};
}

void plot_rel(Drawing& d, int16_t dx, int16_t dy) {
  const DrawState& s = d.draw;
  const int16_t x = static_cast<int16_t>(s.current_x + dx);
  const int16_t y = static_cast<int16_t>(s.current_y + dy);
  if (x > s.clip_xmax || y > s.clip_ymax || x < s.clip_xmin || y < s.clip_ymin) return;
  const WordPoint p = map_to_device(d, x, y);
  plot_pixel(d, p.x, p.y);
}

}  // namespace egadrv
