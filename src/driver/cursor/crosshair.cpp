/*
 * Two crossing invert_rect bars make the crosshair; the centre pixel they share is inverted twice
 * and so keeps its value.
 */
#include "driver/cursor/crosshair.h"

#include "driver/state/clipped_rect.h"
#include "driver/state/drawing.h"

namespace egadrv {

void draw_crosshair(Drawing& d, int16_t x, int16_t y, int16_t size) {
  // With size 0 both bars would be the same single point, inverted twice to no effect, so nothing
  // is drawn.
  if (size == 0) return;
  // The bar covers 2 * size + 1 world units: y = 50 with size 10 spans 40 to 60, both ends
  // included.
  invert_rect(d, x, static_cast<int16_t>(y - size), x, static_cast<int16_t>(y + size));
  invert_rect(d, static_cast<int16_t>(x - size), y, static_cast<int16_t>(x + size), y);
}

}  // namespace egadrv
