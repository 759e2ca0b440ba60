#include "driver/state/bus_line.h"

#include "driver/base/word.h"
#include "driver/state/clipped_line.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/drawing.h"

namespace egadrv {
namespace {

// Start and end offsets of the two side lines of a slanted bus line, x
// before y: first start, first end, second start, second end, in world
// units at zoom 1; every other zoom that comes here doubles them.
enum BusDirection : uint8_t { steep, shallow, diagonal_opposite, diagonal_same };

constexpr int8_t side_offsets[4][8] = {
    {-1, 0, -1, 0, 1, 0, 1, 0},  // steep: |dx| < |dy|
    {0, -1, 0, -1, 0, 1, 0, 1},  // shallow: |dx| > |dy|
    {-1, 0, 0, -1, 0, 1, 1, 0},  // 45 degrees, dx and dy of opposite sign
    {0, -1, 1, 0, -1, 0, 0, 1},  // 45 degrees, dx and dy of the same sign
};

BusDirection direction(int16_t dx, int16_t dy) {
  const uint32_t adx = magnitude(dx), ady = magnitude(dy);
  if (adx < ady) return steep;
  if (adx > ady) return shallow;
  return (dx < 0) != (dy < 0) ? diagonal_opposite : diagonal_same;
}

}  // namespace

void bus_line_rel(Drawing& d, int16_t dx, int16_t dy) {
  // From zoom 3 on a world unit beside the line is no pixel beside it, and
  // the bus is one plain line. The divisor is compared as a signed word:
  // set_zoom never takes 0 or one above 32767, but should the state hold
  // such a value it takes the band's path, with straight offsets of that
  // value and the doubled records. Every piece is a clipped line either way,
  // so nothing lands outside the window.
  const auto z = static_cast<int16_t>(d.draw.zoom);
  if (z > 2) {
    line_rel(d, dx, dy);
    return;
  }
  const int16_t x0 = d.draw.current_x, y0 = d.draw.current_y;
  const int16_t x1 = add16(x0, dx), y1 = add16(y0, dy);
  // A vertical bus has its side lines z to the left and right, a
  // horizontal one z above and below, the second drawn backwards: the
  // steep and shallow offsets by z, the second line from its end.
  const bool axis = dx == 0 || dy == 0;
  const int8_t* o = side_offsets[axis ? (dx == 0 ? steep : shallow) : direction(dx, dy)];
  const int16_t scale = axis ? z : z == 1 ? int16_t{1} : int16_t{2};
  for (uint8_t k = 0; k < 8; k += 4) {
    const bool backwards = axis && k != 0;
    line(d, add16(backwards ? x1 : x0, static_cast<int16_t>(o[k] * scale)),
         add16(backwards ? y1 : y0, static_cast<int16_t>(o[k + 1] * scale)),
         add16(backwards ? x0 : x1, static_cast<int16_t>(o[k + 2] * scale)),
         add16(backwards ? y0 : y1, static_cast<int16_t>(o[k + 3] * scale)));
  }
  line(d, x0, y0, x1, y1);
}

void bus_line(Drawing& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  move_to(d, x1, y1);
  bus_line_rel(d, sub16(x2, x1), sub16(y2, y1));
}

}  // namespace egadrv
