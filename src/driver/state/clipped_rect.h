#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// World-space rectangles, clipped to the window and mapped; the current
// point does not move.
void clear_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void fill_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void invert_rect(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace egadrv
