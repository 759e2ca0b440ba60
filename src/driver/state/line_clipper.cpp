#include "driver/state/line_clipper.h"

#include "driver/base/word.h"
#include "driver/state/draw_state.h"

namespace egadrv {
namespace {

constexpr uint8_t above_ymax = 8;
constexpr uint8_t below_ymin = 4;
constexpr uint8_t beyond_xmax = 2;
constexpr uint8_t before_xmin = 1;

// Each pass puts P1 on a window edge and P1 only moves toward P2, so over a
// proper window each end meets each edge at most once and a line settles
// in a few passes. The bound is there for windows whose minimum lies above
// their maximum, which accept no point: a line over one draws nothing.
constexpr uint8_t max_passes = 16;

// a1 moved by q = (a2 - a1) x (edge - b1) / (b2 - b1): the coordinate a of
// the line's crossing with the edge line b = edge. The clipper never divides
// by 0: the chosen edge lies between b1 and b2 in the outcode's sense, so
// b1 != b2.
//
// Lines whose ends differ by at most 16 bits on both axes use 16-bit
// differences, a signed 32-bit product and a division truncating toward 0 to
// a 16-bit quotient. Longer lines (from -30000 to 30000, say) would make
// those differences wrap, so they take the same quotient from the exact
// 32-bit differences: magnitudes multiplied in 32 unsigned bits (they stay
// below 2^32), divided, and signed again, which truncates toward 0 as well.
// For every line that fits, both give the same result.
int16_t crossing(int16_t a1, int16_t a2, int16_t b1, int16_t b2, int16_t edge, bool wide) {
  if (!wide) {
    const int16_t da = static_cast<int16_t>(a2 - a1);
    const int16_t de = static_cast<int16_t>(edge - b1);
    const int16_t db = static_cast<int16_t>(b2 - b1);
    const int16_t q = static_cast<int16_t>(static_cast<int32_t>(da) * de / db);
    return static_cast<int16_t>(a1 + q);
  }
  const int32_t da = static_cast<int32_t>(a2) - a1;
  const int32_t de = static_cast<int32_t>(edge) - b1;
  const int32_t db = static_cast<int32_t>(b2) - b1;
  const uint32_t q = magnitude(da) * magnitude(de) / magnitude(db);
  const bool negative = ((da < 0) != (de < 0)) != (db < 0);
  const uint32_t moved = static_cast<uint32_t>(static_cast<int32_t>(a1)) +
                         (negative ? static_cast<uint32_t>(0) - q : q);
  return static_cast<int16_t>(static_cast<uint16_t>(moved));
}

}  // namespace

uint8_t outcode(const DrawState& s, int16_t x, int16_t y) {
  uint8_t code = 0;
  if (y > s.clip_ymax)
    code = above_ymax;
  else if (y < s.clip_ymin)
    code = below_ymin;
  if (x > s.clip_xmax)
    code |= beyond_xmax;
  else if (x < s.clip_xmin)
    code |= before_xmin;
  return code;
}

bool clip_segment(const DrawState& s, WorldSegment& g) {
  const bool wide =
      !fits16(static_cast<int32_t>(g.x2) - g.x1) || !fits16(static_cast<int32_t>(g.y2) - g.y1);
  // oc2 is computed once: P2 changes only by the exchange, which brings its
  // outcode along.
  uint8_t oc2 = outcode(s, g.x2, g.y2);
  for (uint8_t pass = 0; pass < max_passes; ++pass) {
    uint8_t oc1 = outcode(s, g.x1, g.y1);
    if ((oc1 & oc2) != 0) return false;
    if ((oc1 | oc2) == 0) return true;
    if (oc1 == 0) {
      swap_values(g.x1, g.x2);
      swap_values(g.y1, g.y2);
      oc1 = oc2;
      oc2 = 0;
    }
    // The edge P1 lies beyond, in the order ymax, ymin, xmax, xmin.
    const int16_t edge = (oc1 & above_ymax)    ? s.clip_ymax
                         : (oc1 & below_ymin)  ? s.clip_ymin
                         : (oc1 & beyond_xmax) ? s.clip_xmax
                                               : s.clip_xmin;
    if (oc1 & (above_ymax | below_ymin)) {
      g.x1 = crossing(g.x1, g.x2, g.y1, g.y2, edge, wide);
      g.y1 = edge;
    } else {
      g.y1 = crossing(g.y1, g.y2, g.x1, g.x2, edge, wide);
      g.x1 = edge;
    }
  }
  return false;
}

}  // namespace egadrv
