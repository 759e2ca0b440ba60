#include "driver/state/clipped_rect.h"

#include "driver/driver.h"
#include "driver/raster/raster_rect.h"
#include "driver/state/mapping.h"

namespace egadrv {
namespace {

using RasterRect = void (*)(Raster&, int16_t, int16_t, int16_t, int16_t);

// Cuts x1..x2 to lo..hi. Over an inverted window (lo above hi) a run that
// spans it passes the tests with its clamped ends reversed; the window holds
// no point, so nothing is drawn.
bool clamp_span(int16_t x1, int16_t x2, int16_t lo, int16_t hi, int16_t& a, int16_t& b) {
  if (x1 > x2 || x1 > hi || x2 < lo) return false;
  a = x1 < lo ? lo : x1;
  b = x2 > hi ? hi : x2;
  return a <= b;
}

void world_rect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, RasterRect act) {
  const DrawState& s = d.draw;
  int16_t xa, xb, ya, yb;
  if (!clamp_span(x1, x2, s.clip_xmin, s.clip_xmax, xa, xb)) return;
  if (!clamp_span(y1, y2, s.clip_ymin, s.clip_ymax, ya, yb)) return;
  act(d, map_x(d, xa), map_y(d, ya), map_x(d, xb), map_y(d, yb));
}

}  // namespace

void clear_rect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_clear_rect);
}

void fill_rect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_fill_rect);
}

void invert_rect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  world_rect(d, x1, y1, x2, y2, raster_invert_rect);
}

}  // namespace egadrv
