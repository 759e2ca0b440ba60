#pragma once

#include <stdint.h>

#include "driver/base/word.h"

namespace egadrv {

struct Driver;

enum class TrackDirection : uint8_t { horizontal, vertical, diagonal, oblique };

// The shape of one track, in world units: P1 and P2 at the first end point,
// P3 and P4 at the second, P1 and P3 on one long side.
struct TrackGeometry {
  TrackDirection direction;
  int16_t w;   // the width made odd
  int16_t h;   // half width
  int16_t ox;  // offset to one long side (diagonal and oblique tracks)
  int16_t oy;
  WordPoint p1, p2, p3, p4;
};

// Length of (a, b) for a != b, both positive, by at most eight rounded
// Newton steps.
uint16_t track_length(uint16_t a, uint16_t b);
// Half the 45-degree offset of a track w wide: w * 0.7071 rounded, halved down.
int16_t track_diagonal_offset(int16_t w);
// Fills `g`; false when the track is not drawn at all: a negative width,
// end points too near the edge of world coordinates for its corners and caps
// to be represented, or a slanted track more than 32767 units long on an axis.
bool track_geometry(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                    TrackGeometry& g);

// Kind (low byte): 0 outline, 2 filled with round caps, others filled with
// flat ends. The current point ends at (x2, y2) in every case.
void draw_track(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                uint8_t kind);
void draw_track_rel(Driver& d, int16_t dx, int16_t dy, int16_t width, uint8_t kind);

}  // namespace egadrv
