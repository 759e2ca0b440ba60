#include "driver/raster/row_pattern.h"

#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/screen_bounds.h"
#include "ega/screen.h"

namespace egadrv {

void write_row_pattern(Pc& pc, uint16_t offset, int16_t x1, int16_t x2, uint8_t flip) {
  int16_t n = static_cast<int16_t>(x2 - x1);
  const int16_t b = static_cast<int16_t>(x1 & 7);
  if (b != 0) {
    if (n + b <= 7) {
      write_mask(pc, offset, static_cast<uint8_t>((left_masks[b] & right_masks[n + b]) ^ flip));
      return;
    }
    write_mask(pc, offset, static_cast<uint8_t>(left_masks[b] ^ flip));
    ++offset;
    n = static_cast<int16_t>(x2 - ((x1 & ~7) + 8));
  }
  const uint16_t whole = static_cast<uint16_t>(n >> 3);
  const uint8_t full = static_cast<uint8_t>(0xFF ^ flip);
  if ((n & 7) == 7) {
    // The last byte is whole as well: it simply ends the run.
    pc.vram_read_write_run(offset, static_cast<uint16_t>(whole + 1), 1, full);
    return;
  }
  if (whole != 0) pc.vram_read_write_run(offset, whole, 1, full);
  write_mask(pc, static_cast<uint16_t>(offset + whole),
             static_cast<uint8_t>(right_masks[n & 7] ^ flip));
}

void write_row_block(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t flip) {
  const uint16_t rows = static_cast<uint16_t>(y2 - y1 + 1);
  uint16_t offset = pixel_address(x1, y1);
  if (x1 == 0 && x2 == max_x) {
    // Whole scan lines lie back to back, so the rows are one run of bytes,
    // visited in the same order as row by row.
    pc.vram_read_write_run(offset, static_cast<uint16_t>(rows * bytes_per_row), 1,
                           static_cast<uint8_t>(0xFF ^ flip));
    return;
  }
  for (uint16_t row = 0; row < rows; ++row) {
    write_row_pattern(pc, offset, x1, x2, flip);
    offset = static_cast<uint16_t>(offset + bytes_per_row);
  }
}

}  // namespace egadrv
