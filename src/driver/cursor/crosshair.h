#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// Inverts a vertical and a horizontal bar of `size` units each way from
// (x, y), clipped and zoomed; drawing it again removes it.
void draw_crosshair(Drawing& d, int16_t x, int16_t y, int16_t size);

}  // namespace egadrv
