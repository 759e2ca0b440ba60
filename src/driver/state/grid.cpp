#include "driver/state/grid.h"

#include "driver/raster/raster_line.h"
#include "driver/raster/raster_state.h"
#include "driver/state/draw_state.h"
#include "driver/state/drawing.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

// The dots of one axis that land on the screen: `count` device positions
// from `first`, `step` apart.
struct GridRun {
  int16_t first;
  uint16_t count;
};

// Of the dots start + k * step (k < dots, step >= 1), the ones in 0..last.
// Positions are exact, not wrapped to 16 bits, so a dot past the screen
// never comes round onto it again. Marked cold: the grid's two calls of it
// then take fewer bytes.
[[gnu::cold]] GridRun on_screen(int32_t start, uint16_t step, uint32_t dots, int16_t last) {
  const GridRun none{0, 0};
  if (start > last) return none;
  uint32_t skipped = 0;
  if (start < 0) skipped = (static_cast<uint32_t>(-start) + step - 1) / step;
  if (skipped >= dots) return none;
  const int32_t first = start + static_cast<int32_t>(skipped * step);
  if (first > last) return none;
  uint32_t fit = static_cast<uint32_t>(last - first) / step + 1;
  if (fit > dots - skipped) fit = dots - skipped;
  return GridRun{static_cast<int16_t>(first), static_cast<uint16_t>(fit)};
}

}  // namespace

void draw_grid_offset(Drawing& d, uint16_t spacing, int16_t ox, int16_t oy) {
  const DrawState& s = d.draw;
  const int16_t w = static_cast<int16_t>(s.clip_xmax - s.clip_xmin - ox);
  const int16_t h = static_cast<int16_t>(s.clip_ymax - s.clip_ymin - oy);
  if (w < 0 || h < 0) return;
  // Spacings, offsets and the zoom are world distances: a spacing or zoom
  // of 0 has no grid to draw, and a spacing or offset that is negative as a
  // signed word (like a window wider than 32767) draws none either.
  if (spacing == 0 || static_cast<int16_t>(spacing) < 0 || s.zoom == 0 || ox < 0 || oy < 0) return;
  const uint32_t columns = static_cast<uint16_t>(w) / spacing + 1u;
  const uint32_t rows = static_cast<uint16_t>(h) / spacing + 1u;
  const uint16_t step = static_cast<uint16_t>(spacing / s.zoom);
  const int32_t x0 = static_cast<int32_t>(static_cast<uint16_t>(ox) / s.zoom) + s.origin_x;
  const int32_t y0 = static_cast<int32_t>(static_cast<uint16_t>(oy) / s.zoom) + s.origin_y;

  // With a step of 0 every dot lands on the first one's pixel. Setting it
  // again changes nothing; inverting it columns x rows times leaves it
  // inverted when that count is odd. Either way once is enough, never a
  // billion times: one dot of step 1.
  const bool one_dot = step == 0;
  if (one_dot && d.raster.raster_op == raster_op_xor && (columns & rows & 1u) == 0) return;
  const uint16_t dot_step = one_dot ? uint16_t{1} : step;

  // The grid's window test lies in the counts; the screen's is made once
  // per axis here, so the dot loop below has no test of its own.
  const GridRun across = on_screen(x0, dot_step, one_dot ? 1u : columns, max_x);
  const GridRun down = on_screen(y0, dot_step, one_dot ? 1u : rows, max_y);
  if (across.count == 0 || down.count == 0) return;
  prepare_plotting(d);
  int16_t y = down.first;
  for (uint16_t i = 0; i < down.count; ++i, y = static_cast<int16_t>(y + dot_step)) {
    int16_t x = across.first;
    for (uint16_t j = 0; j < across.count; ++j, x = static_cast<int16_t>(x + dot_step))
      plot_pixel(d, x, y);
  }
}

void draw_grid(Drawing& d, uint16_t spacing) {
  draw_grid_offset(d, spacing, 0, 0);
}

}  // namespace egadrv
