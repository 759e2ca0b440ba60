#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// A line three device pixels wide at zoom 1 and 2 (two side lines and the
// centre line), a plain line otherwise; the current point ends at the end.
void bus_line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void bus_line_rel(Drawing& d, int16_t dx, int16_t dy);

}  // namespace egadrv
