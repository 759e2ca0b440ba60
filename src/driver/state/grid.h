#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// A square grid of dots over the clip window, `spacing` world units apart;
// the offset variant starts it (ox, oy) units into the window.
void draw_grid(Drawing& d, uint16_t spacing);
void draw_grid_offset(Drawing& d, uint16_t spacing, int16_t ox, int16_t oy);

}  // namespace egadrv
