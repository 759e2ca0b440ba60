#pragma once

#include <stdint.h>

#include "driver/base/word.h"

namespace egadrv {

struct Drawing;

// The world-to-device mapping: window-relative value, zoom lookup, origin.
uint16_t zoom_lookup(Drawing& d, uint16_t v);
int16_t map_x(Drawing& d, int16_t x);
int16_t map_y(Drawing& d, int16_t y);
WordPoint map_to_device(Drawing& d, int16_t x, int16_t y);
// Plots current point + (dx, dy) when inside the clip window; needs a
// prepare_plotting first.
void plot_rel(Drawing& d, int16_t dx, int16_t dy);

}  // namespace egadrv
