#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// Takes the cursor off the screen, then, when visible is not 0, shows it at
// world point (x, y) in the current style.
void show_cursor(Driver& d, uint8_t visible, int16_t x, int16_t y);
// Hides the cursor in the style it was drawn with, then switches style
// (0 arrow, other values crosshair) and crosshair arm length.
void set_cursor_style(Driver& d, uint8_t style, int16_t size);

}  // namespace egadrv
