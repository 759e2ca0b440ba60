#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;
struct Driver;
struct SpanTable;

// The integer g >= 1 with g(g - 1) <= n < g(g + 1): the square root rounded
// to nearest, by at most 14 Newton steps from a power-of-two start.
uint32_t round_sqrt(uint32_t n);
// v * rho / length rounded half away from zero; length is at least 1.
int16_t scale_to_radius(int16_t v, int16_t rho, uint16_t length);
// The arc of the circle of radius rho around (cx, cy) between heights ya
// and yb (relative to the centre), on the left or the right half.
void span_add_circle(Drawing& d, SpanTable& t, int16_t cx, int16_t cy, int16_t rho, int16_t ya,
                     int16_t yb, bool left);

// The ring sector between radius r and r + (width | 1) - 1 around (cx, cy),
// cut by the rays through (x1, y1) and (x2, y2); drawn only within one half.
void thick_arc(Driver& d, int16_t cx, int16_t cy, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
               int16_t r, int16_t width);

}  // namespace egadrv
