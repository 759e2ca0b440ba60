#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// Device-space points and lines in the current colour and raster operation.
// Coordinates are device pixels; nothing is clipped against the window here.
void plot_point(Driver& d, int16_t x, int16_t y);  // apply_draw_mode, then one pixel
void prepare_plotting(Driver& d);                  // apply_draw_mode for plot_pixel calls
void plot_pixel(Driver& d, int16_t x, int16_t y);  // one pixel, no register writes
void raster_line(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void dashed_raster_line(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace egadrv
