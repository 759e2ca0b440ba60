#include "driver/raster/raster_line.h"

#include "driver/base/span.h"
#include "driver/base/word.h"
#include "driver/platform/line_walk.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/bresenham_line.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"
#include "driver/raster/screen_bounds.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

// The callers keep their ends on the screen and put axis-parallel ends in
// order, but a window, zoom or origin that does not fit the screen can map
// ends off it. Each path below therefore cuts its line to the screen once,
// before its loop: the pixels left are exactly those of the whole line that
// lie on the screen, written in the same order, and nothing else is
// touched. A horizontal line with x1 > x2 or a vertical one with y1 > y2 is
// drawn between the same two ends, as if given in order.

void vertical_line(Pc& pc, int16_t x, int16_t y1, int16_t y2) {
  if (y1 > y2) {
    swap_values(y1, y2);
  }
  if (!x_on_screen(x) || y1 > max_y || y2 < 0) return;
  y1 = clamp<int16_t>(y1, 0, max_y);
  y2 = clamp<int16_t>(y2, 0, max_y);
  pc.vram_read_write_run(pixel_address(x, y1), static_cast<uint16_t>(y2 - y1 + 1), bytes_per_row,
                         pixel_bits[x & 7]);
}

// Each byte read and then written with the mask of the run's pixels in it,
// left to right: the bytes and masks of write_row's pattern of the run,
// without working the pattern out first. vram_row_span makes the same
// accesses in 96 bytes less, but its set-up costs stroke text's many short
// runs about 3 % more instructions.
void horizontal_line(Pc& pc, int16_t x1, int16_t x2, int16_t y) {
  Span run{};
  if (!y_on_screen(y) || !cut_span_to_bounds(x1, x2, 0, max_x, run)) return;
  const uint16_t first = pixel_address(run.first, y);
  const uint16_t last = pixel_address(run.last, y);
  const uint8_t lead = left_masks[run.first & 7];
  const uint8_t tail = right_masks[run.last & 7];
  if (first == last) {
    write_mask(pc, first, static_cast<uint8_t>(lead & tail));
    return;
  }
  write_mask(pc, first, lead);
  pc.vram_read_write_run(static_cast<uint16_t>(first + 1), static_cast<uint16_t>(last - first - 1),
                         1, 0xFF);
  write_mask(pc, last, tail);
}

// `count` points from (x, y) on the screen, one scan line down and one
// pixel sideways (x_step +1 or -1) each time, each read and then written:
// the accesses of a line walk whose every step is diagonal.
void diagonal_run(Pc& pc, int16_t x, int16_t y, uint16_t count, int16_t x_step) {
  uint16_t offset = pixel_address(x, y);
  uint8_t bit = pixel_bits[x & 7];
  // The bit rotates; it comes round to the other end of its byte exactly
  // when the point crosses into the next byte (or the one before).
  if (x_step > 0) {
    do {
      write_mask(pc, offset, bit);
      bit = static_cast<uint8_t>(bit >> 1 | bit << 7);
      offset = static_cast<uint16_t>(offset + bytes_per_row + (bit >> 7));
    } while (--count != 0);
  } else {
    do {
      write_mask(pc, offset, bit);
      bit = static_cast<uint8_t>(bit << 1 | bit >> 7);
      offset = static_cast<uint16_t>(offset + bytes_per_row - (bit & 1));
    } while (--count != 0);
  }
}

void diagonal_line(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (y2 < y1) {
    swap_values(x1, x2);
    swap_values(y1, y2);
  }
  const int16_t x_step = x2 > x1 ? 1 : -1;
  // Point k (0 <= k <= length) is (x1 + x_step*k, y1 + k); keep the k
  // whose point is on the screen (all of them when both ends are).
  int32_t first = 0;
  int32_t last = int32_t{y2} - y1;
  if (!on_screen(x1, y1) || !on_screen(x2, y2)) {
    const int32_t y_first = -int32_t{y1};
    const int32_t y_last = max_y - int32_t{y1};
    const int32_t x_first = x_step > 0 ? -int32_t{x1} : int32_t{x1} - max_x;
    const int32_t x_last = x_step > 0 ? max_x - int32_t{x1} : int32_t{x1};
    if (y_first > first) first = y_first;
    if (x_first > first) first = x_first;
    if (y_last < last) last = y_last;
    if (x_last < last) last = x_last;
    if (first > last) return;
  }
  diagonal_run(pc, static_cast<int16_t>(x1 + x_step * first), static_cast<int16_t>(y1 + first),
               static_cast<uint16_t>(last - first + 1), x_step);
}

}  // namespace

void plot_point(Raster& r, int16_t x, int16_t y) {
  apply_draw_mode(r);
  plot_pixel(r, x, y);
}

// Every access of the platform reaches the frame buffer by itself, so the
// draw mode is all that plot_pixel needs prepared. Marked cold (it runs
// once per shape): its callers then take fewer bytes.
[[gnu::cold]] void prepare_plotting(Raster& r) {
  apply_draw_mode(r);
}

// A point off the screen is not written.
void plot_pixel(Raster& r, int16_t x, int16_t y) {
  if (!on_screen(x, y)) return;
  write_mask(r.pc, pixel_address(x, y), pixel_bits[x & 7]);
}

// The draw mode in line: lines come many to a call (stroke text, shapes),
// each sending it.
void raster_line(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  send_draw_mode(r.pc, r.raster);
  // Horizontal: the bytes of the run's pixels on the screen, left to right.
  if (y1 == y2) {
    horizontal_line(r.pc, x1, x2, y1);
    return;
  }
  // Vertical: one byte per scan line, a run 80 bytes apart.
  if (x1 == x2) {
    vertical_line(r.pc, x1, y1, y2);
    return;
  }
  // At 45 degrees: every step diagonal, so no decision term to keep.
  const int32_t dx = int32_t{x2} - x1;
  const int32_t dy = int32_t{y2} - y1;
  if (dx == dy || dx == -dy) {
    diagonal_line(r.pc, x1, y1, x2, y2);
    return;
  }
  // Any other slope: the Bresenham walk.
  bresenham_line(r.pc, x1, y1, x2, y2, false);
}

void dashed_raster_line(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  apply_draw_mode(r);
  bresenham_line(r.pc, x1, y1, x2, y2, true);
}

}  // namespace egadrv
