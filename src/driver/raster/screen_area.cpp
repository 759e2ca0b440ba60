#include "driver/raster/screen_area.h"

#include "driver/base/span.h"
#include "driver/base/word.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"
#include "ega/screen.h"

namespace egadrv {
void save_screen_area(Raster& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The area is the rectangle between the two corners, whichever order they
  // come in, cut to the screen: each coordinate is clamped to 0..639 or
  // 0..349. An area wholly off the screen thus shrinks to the nearest edge
  // pixel's bytes; nothing off the visible picture is ever read or written
  // back, and the save stays within its 28,000 bytes.
  const Span x = clamp_span_to_bounds(x1, x2, 0, max_x);
  const Span y = clamp_span_to_bounds(y1, y2, 0, max_y);
  x1 = x.first;
  x2 = x.last;
  y1 = y.first;
  y2 = y.last;

  r.area.area_saved = 0xFF;
  select_latch_copy(r);
  x1 = static_cast<int16_t>(x1 & ~7);
  uint16_t offset = pixel_address(x1, y1);
  uint16_t width = static_cast<uint16_t>(((x2 - x1) >> 3) + 1);
  if (width & 1) {
    ++width;
    // Rounding up at the right edge would take in the first byte of the
    // next scan line (below the last line, the cursor's save-under): the
    // area starts one byte further left instead, keeping its even width.
    if ((x1 >> 3) + width > bytes_per_row) --offset;
  }
  const uint16_t rows = static_cast<uint16_t>(y2 - y1 + 1);
  r.area.area_offset = offset;
  r.area.area_width = width;
  r.area.area_rows = rows;
  latch_copy_to_save(r, offset, width, rows, area_save_base);
  reset_write_mode(r);
}

void restore_screen_area(Raster& r) {
  select_latch_copy(r);
  if (r.area.area_saved) {
    r.area.area_saved = 0;
    latch_copy_from_save(r, r.area.area_offset, r.area.area_width, r.area.area_rows,
                         area_save_base);
  }
  reset_write_mode(r);
}

}  // namespace egadrv
