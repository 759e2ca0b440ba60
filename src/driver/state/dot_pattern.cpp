#include "driver/state/dot_pattern.h"

#include "driver/raster/raster_line.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/drawing.h"
#include "driver/state/mapping.h"

namespace egadrv {

void dot_pattern(Drawing& d, int16_t count, FarPtr pairs) {
  const int16_t saved_x = d.draw.current_x, saved_y = d.draw.current_y;
  d.draw.current_x = static_cast<int16_t>(d.pc.peek16(pairs.segment, pairs.offset));
  d.draw.current_y = static_cast<int16_t>(d.pc.peek16(pairs.segment, far_add(pairs, 2).offset));
  prepare_plotting(d);
  plot_rel(d, 0, 0);
  // count is at most 32767, so the list is too: offsets are read within the
  // pointer's segment, wrapping as the host's own addressing would.
  for (int16_t k = 1; k < count; ++k) {
    const FarPtr pair = far_add(pairs, static_cast<uint16_t>(4 * k));
    const auto dx = static_cast<int16_t>(d.pc.peek16(pair.segment, pair.offset));
    const auto dy = static_cast<int16_t>(d.pc.peek16(pair.segment, far_add(pair, 2).offset));
    if (dx == 0 && dy == 0) break;
    plot_rel(d, dx, dy);
  }
  move_to(d, saved_x, saved_y);
}

}  // namespace egadrv
