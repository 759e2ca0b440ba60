#pragma once

#include <stdint.h>

namespace egadrv {

struct Raster;

// Device-space rectangles, both corners included, x1 <= x2 and y1 <= y2
// (corners out of order draw nothing); parts off the screen are left out.
void raster_clear_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void raster_fill_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void raster_invert_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace egadrv
