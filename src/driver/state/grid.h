#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// A square grid of dots over the clip window, `spacing` world units apart;
// the offset variant starts it (ox, oy) units into the window.
void draw_grid(Driver& d, uint16_t spacing);
void draw_grid_offset(Driver& d, uint16_t spacing, int16_t ox, int16_t oy);

}  // namespace egadrv
