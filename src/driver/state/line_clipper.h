#pragma once

#include <stdint.h>

namespace egadrv {

struct DrawState;

// A line between two world points, P1 = (x1, y1) and P2 = (x2, y2).
struct WorldSegment {
  int16_t x1, y1, x2, y2;
};

// Outcode of a world point against the clip window (signed comparisons):
// 8 when y > clip_ymax, else 4 when y < clip_ymin; 2 when x > clip_xmax,
// else 1 when x < clip_xmin.
uint8_t outcode(const DrawState& s, int16_t x, int16_t y);

// Cohen-Sutherland against the clip window, one edge per pass. Returns false
// when nothing of the segment is inside; otherwise the segment is cut to the
// window, its ends exchanged exactly when P2 was outside.
bool clip_segment(const DrawState& s, WorldSegment& segment);

}  // namespace egadrv
