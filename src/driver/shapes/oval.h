#pragma once

#include <stdint.h>

#include "driver/state/clipped_line.h"

namespace egadrv {

struct Driver;
struct SpanTable;

// The largest smaller radius an oval is drawn with: the stepper's 16-bit
// increments (about twice that radius) and a filled obround's track width
// (twice it plus one) hold it.
inline constexpr int16_t oval_max_radius = 16383;

// The eight symmetric points of stepping position (a, b) around the current
// point, in the order the outline is plotted; duplicates are plotted again.
void plot_eight(Driver& d, int16_t a, int16_t b);
// Where the rows of one disc go: straight to the screen as `line` draws them
// (divisor 1), into a span table, or to `line` one world row per scan line.
// Drawn straight, the columns of the last half-width s are kept for the
// next pair of the same width (the centre and the window stay as they are
// through one disc).
struct FillRows {
  const SpanTable* table;
  bool one_per_scan_line;
  int16_t row_s;  // -1 before the first row
  WorldRow row;
};
// Rows y + t and y - t of a disc centred on (x, y), each from x - s to x + s.
void fill_row_pair(Driver& d, int16_t x, int16_t y, int16_t s, int16_t t, FillRows& fill);

// A circle (rx = ry) or obround around (x, y), outlined or filled.
void oval(Driver& d, int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t filled);
void oval_rel(Driver& d, int16_t dx, int16_t dy, int16_t rx, int16_t ry, uint8_t filled);

}  // namespace egadrv
