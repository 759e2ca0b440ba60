#pragma once

#include <stdint.h>

namespace egadrv {

struct Raster;

// One rectangular screen area, in device pixels, kept in the adapter's spare
// memory from area_save_base on until it is put back. Whole bytes move
// through the latches, so planes 0 and 1 are saved and restored.
void save_screen_area(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void restore_screen_area(Raster& r);

}  // namespace egadrv
