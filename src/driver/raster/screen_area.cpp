#include "driver/raster/screen_area.h"

#include "driver/driver.h"
#include "driver/interface/slots.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/frame_buffer.h"
#include "driver/state/draw_state.h"

namespace egadrv {
namespace {

int16_t clamp_to(int16_t v, int16_t last) {
  return v < 0 ? int16_t{0} : v > last ? last : v;
}

// Copies `rows` scan lines of `width` bytes between the screen, 80 bytes per
// line from `screen`, and the save region, line after line with no gaps.
// Each byte is read (loading the latches) and written in write mode 1, so
// the value written does not matter.
void copy_to_save_region(Driver& d, uint16_t screen, uint16_t width, uint16_t rows) {
  uint16_t saved = area_save_base;
  for (uint16_t r = 0; r < rows; ++r, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t from = screen;
    for (uint16_t i = 0; i < width; ++i)
      d.pc.vram_write(saved++, d.pc.vram_read(from++));
  }
}

void copy_from_save_region(Driver& d, uint16_t screen, uint16_t width, uint16_t rows) {
  uint16_t saved = area_save_base;
  for (uint16_t r = 0; r < rows; ++r, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t to = screen;
    for (uint16_t i = 0; i < width; ++i)
      d.pc.vram_write(to++, d.pc.vram_read(saved++));
  }
}

}  // namespace

void save_screen_area(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The area is the rectangle between the two corners, whichever order they
  // come in, cut to the screen: each coordinate is clamped to 0..639 or
  // 0..349. An area wholly off the screen thus shrinks to the nearest edge
  // pixel's bytes; nothing off the visible picture is ever read or written
  // back, and the save stays within its 28,000 bytes.
  if (x2 < x1) {
    const int16_t t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y2 < y1) {
    const int16_t t = y1;
    y1 = y2;
    y2 = t;
  }
  x1 = clamp_to(x1, max_x);
  x2 = clamp_to(x2, max_x);
  y1 = clamp_to(y1, max_y);
  y2 = clamp_to(y2, max_y);

  d.area.area_saved = 0xFF;
  select_latch_copy(d);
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
  d.area.area_offset = offset;
  d.area.area_width = width;
  d.area.area_rows = rows;
  copy_to_save_region(d, offset, width, rows);
  reset_write_mode(d);
}

void restore_screen_area(Driver& d) {
  select_latch_copy(d);
  if (d.area.area_saved) {
    d.area.area_saved = 0;
    copy_from_save_region(d, d.area.area_offset, d.area.area_width, d.area.area_rows);
  }
  reset_write_mode(d);
}

SlotReturn slot_save_screen_area(Driver& d, const SlotArgs& a) {
  save_screen_area(d, a.sword(0), a.sword(1), a.sword(2), a.sword(3));
  return 0;
}

SlotReturn slot_restore_screen_area(Driver& d, const SlotArgs&) {
  restore_screen_area(d);
  return 0;
}

}  // namespace egadrv
