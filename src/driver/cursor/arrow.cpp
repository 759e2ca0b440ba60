#include "driver/cursor/arrow.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"

namespace egadrv {
namespace {

// The save area keeps the parity of the arrow's offset, so that each copied
// byte lands on a byte of the same planes.
uint16_t save_area(const CursorState& c) {
  return static_cast<uint16_t>(arrow_save_base + (c.arrow_offset & 1));
}

uint16_t row_start(const CursorState& c, uint8_t r) {
  return static_cast<uint16_t>(c.arrow_offset + bytes_per_row * r);
}

// Each of the arrow's bytes, two to a row, written the one way a drawing
// changes a byte.
void write_rows(Driver& d, const uint8_t (&rows)[arrow_height][2]) {
  const CursorState& c = d.cursor;
  for (uint8_t r = 0; r < c.arrow_rows; ++r) {
    for (uint8_t k = 0; k < 2; ++k)
      write_mask(d.pc, static_cast<uint16_t>(row_start(c, r) + k), rows[r][k]);
  }
}

}  // namespace

void draw_arrow(Driver& d, uint8_t rows, int16_t dx, int16_t dy) {
  CursorState& c = d.cursor;
  c.arrow_offset = pixel_address(dx, dy);
  c.arrow_rows = rows < arrow_height ? rows : arrow_height;
  const uint8_t s = static_cast<uint8_t>(dx & 7);
  for (uint8_t r = 0; r < c.arrow_rows; ++r) {
    const uint16_t mask = shifted_mask_row(arrow_mask[r], s);
    const uint16_t image = shifted_image_row(arrow_image[r], s);
    c.arrow_mask_rows[r][0] = static_cast<uint8_t>(mask >> 8);
    c.arrow_mask_rows[r][1] = static_cast<uint8_t>(mask);
    c.arrow_image_rows[r][0] = static_cast<uint8_t>(image >> 8);
    c.arrow_image_rows[r][1] = static_cast<uint8_t>(image);
  }

  select_latch_copy(d);
  latch_copy_to_save(d, c.arrow_offset, 2, c.arrow_rows, save_area(c));
  select_clear_mode(d);
  write_rows(d, c.arrow_mask_rows);
  reset_write_mode(d);
  enable_draw_planes(d);
  write_rows(d, c.arrow_image_rows);
}

void erase_arrow(Driver& d) {
  const CursorState& c = d.cursor;
  select_latch_copy(d);
  latch_copy_from_save(d, c.arrow_offset, 2, min<uint8_t>(c.arrow_rows, arrow_height),
                       save_area(c));
  reset_write_mode(d);
}

}  // namespace egadrv
