#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// World-space lines: clipped to the window, mapped, drawn; each leaves the
// current point at the line's end.
void line(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void line_rel(Driver& d, int16_t dx, int16_t dy);
void dashed_line(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void dashed_line_rel(Driver& d, int16_t dx, int16_t dy);

}  // namespace egadrv
