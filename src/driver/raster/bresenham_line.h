#pragma once

#include <stdint.h>

#include "driver/platform/pc.h"

namespace egadrv {

// Walks the line from (x1, y1) to (x2, y2) along its major axis (x when
// |dx| >= |dy|), from the end with the smaller major coordinate, stepping
// the minor coordinate whenever the error term is strictly positive, and
// writes each point once. With `dashed` the point at dash phase p (counted
// from that end, from 0) is written with its bit ANDed with dash_pattern[p].
// Any 16-bit ends are accepted; only the points on the screen are accessed.
void bresenham_line(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dashed);

}  // namespace egadrv
