#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Drawing;

// Plots a base point and up to count - 1 offsets from it, read as (x, y)
// word pairs from host memory; a (0, 0) offset ends the list early. Each dot
// is clipped to the window; the current point is left as it was.
void dot_pattern(Drawing& d, int16_t count, FarPtr pairs);

}  // namespace egadrv
