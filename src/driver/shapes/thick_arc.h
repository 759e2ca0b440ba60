#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;
struct Driver;
struct SpanTable;

// The integer g >= 1 with g(g - 1) <= n < g(g + 1): the square root rounded
// to nearest, by at most 14 Newton steps from a power-of-two start.
uint32_t round_sqrt(uint32_t n);
// The roots of the rows of one circle, one row after the next: `root` is
// round_sqrt(rho * rho - y * y) at the current row y. After the first row's
// root each is found by stepping the last one, as round_sqrt's answer is the
// one g >= 1 with g * g - g <= n < g * g + g: `slack` is n less
// root * root - root, kept in 0 .. 2 root - 1; n falls by `fall`, 2y + 1,
// from row y to the next, and root * root - root moves by 2 root as the
// root steps. Every row lies within rho of the centre (|y| <= rho).
struct CircleRows {
  int32_t root;
  int32_t slack;
  int32_t fall;
};
[[gnu::always_inline]] inline CircleRows circle_rows(int16_t rho, int32_t y) {
  const uint32_t n = static_cast<uint32_t>(rho * rho) - static_cast<uint32_t>(y * y);
  const int32_t g = static_cast<int32_t>(round_sqrt(n));
  return {g, static_cast<int32_t>(n) - (g * g - g), 2 * y + 1};
}
[[gnu::always_inline]] inline void next_circle_row(CircleRows& c) {
  c.slack -= c.fall;
  c.fall += 2;
  while (c.slack < 0) {
    --c.root;
    c.slack += 2 * c.root;
  }
  while (c.slack >= 2 * c.root) {
    c.slack -= 2 * c.root;
    ++c.root;
  }
}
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
