#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;
struct SpanTable;

// The largest smaller radius an oval is drawn with: the stepper's 16-bit
// increments (about twice that radius) and a filled obround's track width
// (twice it plus one) hold it.
inline constexpr int16_t oval_max_radius = 16383;

// The eight symmetric points of stepping position (a, b) around the current
// point, in the order the outline is plotted; duplicates are plotted again.
// The whole Driver: the Drawing and the OvalStepper as two arguments cost image bytes.
void plot_eight(Driver& d, int16_t a, int16_t b);
// A circle (rx = ry) or obround around (x, y), outlined or filled.
void oval(Driver& d, int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t filled);
void oval_rel(Driver& d, int16_t dx, int16_t dy, int16_t rx, int16_t ry, uint8_t filled);

}  // namespace egadrv
