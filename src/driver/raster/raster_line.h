#pragma once

#include <stdint.h>

namespace egadrv {

struct Raster;

// Two points on, two off, indexed by the dash phase 0..3.
inline constexpr uint8_t dash_pattern[4] = {0xFF, 0xFF, 0x00, 0x00};

// Device-space points and lines in the current colour and raster operation.
// Coordinates are device pixels; nothing is clipped against the window here,
// but whatever lies off the 640 x 350 screen is left out.
void plot_point(Raster& r, int16_t x, int16_t y);  // apply_draw_mode, then one pixel
void prepare_plotting(Raster& r);                  // apply_draw_mode for plot_pixel calls
void plot_pixel(Raster& r, int16_t x, int16_t y);  // one pixel, no register writes
void raster_line(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void dashed_raster_line(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace egadrv
