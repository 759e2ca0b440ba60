#include "driver/raster/raster_rect.h"

#include "driver/base/span.h"
#include "driver/base/word.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"
#include "driver/raster/raster_line.h"
#include "driver/raster/row_pattern.h"
#include "driver/raster/screen_bounds.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

// The callers pass ordered corners on the screen, but an inverted clip
// window can reach here with corners out of order, and a window, zoom or
// origin that does not fit the screen with corners off it. Corners out of
// order describe no rectangle: as with the world rectangles, nothing is
// drawn and the adapter is not touched. Corners off the screen are cut to
// it; the rectangle is axis-aligned, so what remains is exactly its part on
// the screen, and the set-up and reset are made as for any rectangle.
bool out_of_order(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return x1 > x2 || y1 > y2;
}

// Cuts ordered corners to the screen; false when nothing of it is on the screen.
bool cut_to_screen(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  Span x{}, y{};
  if (!cut_ordered_span_to_bounds(x1, x2, 0, max_x, x) ||
      !cut_ordered_span_to_bounds(y1, y2, 0, max_y, y))
    return false;
  x1 = x.first;
  x2 = x.last;
  y1 = y.first;
  y2 = y.last;
  return true;
}

// The rectangle's bytes with the set-up already made: a single column one
// byte per scan line, otherwise the row pattern on every scan line.
void write_rect(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t flip) {
  if (!cut_to_screen(x1, y1, x2, y2)) return;
  if (x1 == x2) {
    pc.vram_read_write_run(pixel_address(x1, y1), static_cast<uint16_t>(y2 - y1 + 1), bytes_per_row,
                           static_cast<uint8_t>(pixel_bits[x1 & 7] ^ flip));
    return;
  }
  write_row_block(pc, x1, y1, x2, y2, flip);
}

}  // namespace

void raster_clear_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (out_of_order(x1, y1, x2, y2)) return;
  select_clear_mode(r);
  write_rect(r.pc, x1, y1, x2, y2, 0xFF);
  reset_write_mode(r);
}

void raster_fill_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (out_of_order(x1, y1, x2, y2)) return;
  // One pixel wide: the vertical line between the corners, drawn as a line
  // (its own set-up, one byte per scan line).
  if (x1 == x2) {
    raster_line(r, x1, y1, x2, y2);
    return;
  }
  apply_draw_mode(r);
  write_rect(r.pc, x1, y1, x2, y2, 0x00);
}

void raster_invert_rect(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (out_of_order(x1, y1, x2, y2)) return;
  select_xor(r);
  enable_draw_planes(r);
  write_rect(r.pc, x1, y1, x2, y2, 0x00);
  reset_write_mode(r);
}

}  // namespace egadrv
