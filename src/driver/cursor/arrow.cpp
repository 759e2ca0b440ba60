#include "driver/cursor/arrow.h"

#include "driver/base/word.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"

namespace egadrv {
namespace {

// The save area keeps the parity of the arrow's offset, so that each copied
// byte lands on a byte of the same planes.
uint16_t save_area(const CursorState& c) {
  return static_cast<uint16_t>(arrow_save_base + (c.arrow_offset & 1));
}

uint16_t row_start(const CursorState& c, uint8_t row) {
  return static_cast<uint16_t>(c.arrow_offset + bytes_per_row * row);
}

// Each of the arrow's bytes, two to a row, written the one way a drawing
// changes a byte.
void write_rows(Pc& pc, const CursorState& c, const uint8_t (&rows)[arrow_height][2]) {
  for (uint8_t row = 0; row < c.arrow_rows; ++row) {
    for (uint8_t k = 0; k < 2; ++k)
      write_mask(pc, static_cast<uint16_t>(row_start(c, row) + k), rows[row][k]);
  }
}

}  // namespace

void draw_arrow(Raster& r, CursorState& c, uint8_t rows, int16_t dx, int16_t dy) {
  c.arrow_offset = pixel_address(dx, dy);
  c.arrow_rows = rows < arrow_height ? rows : arrow_height;
  const uint8_t s = static_cast<uint8_t>(dx & 7);
  for (uint8_t row = 0; row < c.arrow_rows; ++row) {
    const uint16_t mask = shifted_mask_row(arrow_mask[row], s);
    const uint16_t image = shifted_image_row(arrow_image[row], s);
    c.arrow_mask_rows[row][0] = static_cast<uint8_t>(mask >> 8);
    c.arrow_mask_rows[row][1] = static_cast<uint8_t>(mask);
    c.arrow_image_rows[row][0] = static_cast<uint8_t>(image >> 8);
    c.arrow_image_rows[row][1] = static_cast<uint8_t>(image);
  }

  select_latch_copy(r);
  latch_copy_to_save(r, c.arrow_offset, 2, c.arrow_rows, save_area(c));
  select_clear_mode(r);
  write_rows(r.pc, c, c.arrow_mask_rows);
  reset_write_mode(r);
  enable_draw_planes(r);
  write_rows(r.pc, c, c.arrow_image_rows);
}

void erase_arrow(Raster& r, const CursorState& c) {
  select_latch_copy(r);
  latch_copy_from_save(r, c.arrow_offset, 2, min<uint8_t>(c.arrow_rows, arrow_height),
                       save_area(c));
  reset_write_mode(r);
}

}  // namespace egadrv
