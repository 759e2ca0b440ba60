#include "driver/raster/row_pattern.h"

#include "driver/base/span.h"
#include "driver/base/word.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/screen_bounds.h"
#include "ega/screen.h"

namespace egadrv {

// Pixels within one byte take one mask, even all eight of them: one read and
// one write of that byte, as a run of one whole byte would make. A first or
// last byte whose pixels are all in the run is a whole byte of it.
RowPattern row_pattern(int16_t x1, int16_t x2, uint8_t flip) {
  RowPattern p{};
  Span run{};
  if (!cut_span_to_bounds(x1, x2, 0, max_x, run)) return p;
  x1 = run.first;
  x2 = run.last;
  p.flip = flip;
  p.column = static_cast<uint16_t>(x1 >> 3);
  const uint16_t lead = static_cast<uint16_t>(x1 & 7), tail = static_cast<uint16_t>(x2 & 7);
  p.first = left_masks[lead];
  p.last = right_masks[tail];
  p.whole = static_cast<uint16_t>((x2 >> 3) - p.column);
  if (p.whole == 0) {
    p.first = static_cast<uint8_t>(p.first & p.last);
    p.last = 0;
    return p;
  }
  --p.whole;
  if (lead == 0) {
    p.first = 0;
    ++p.whole;
  }
  if (tail == 7) {
    p.last = 0;
    ++p.whole;
  }
  return p;
}

void write_row(Pc& pc, uint16_t row, const RowPattern& p) {
  uint16_t offset = static_cast<uint16_t>(row + p.column);
  if (p.first != 0) {
    write_mask(pc, offset, static_cast<uint8_t>(p.first ^ p.flip));
    ++offset;
  }
  pc.vram_read_write_run(offset, p.whole, 1, static_cast<uint8_t>(0xFF ^ p.flip));
  if (p.last != 0)
    write_mask(pc, static_cast<uint16_t>(offset + p.whole), static_cast<uint8_t>(p.last ^ p.flip));
}

void write_row_block(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t flip) {
  const uint16_t rows = static_cast<uint16_t>(y2 - y1 + 1);
  uint16_t row = row_start(y1);
  if (x1 == 0 && x2 == max_x) {
    // Whole scan lines lie back to back, so the rows are one run of bytes,
    // visited in the same order as row by row.
    pc.vram_read_write_run(row, static_cast<uint16_t>(rows * bytes_per_row), 1,
                           static_cast<uint8_t>(0xFF ^ flip));
    return;
  }
  const RowPattern p = row_pattern(x1, x2, flip);
  for (uint16_t n = 0; n < rows; ++n) {
    write_row(pc, row, p);
    row = static_cast<uint16_t>(row + bytes_per_row);
  }
}

}  // namespace egadrv
