#pragma once

#include <stdint.h>

#include "driver/platform/pc.h"

namespace egadrv {

// The bytes of the pixels x1..x2 (in either order) of a scan line that lie
// on the screen, worked out once for any number of scan lines: a partial
// first byte, whole bytes, a partial last byte, each read and then written.
// A mask of 0 stands for no such byte (a partial byte has at least one
// pixel); every mask, 0xFF for the whole bytes, is XORed with `flip` as it
// is written: 0x00 writes the masks, 0xFF their complements (for AND). A
// run that misses the screen gets the empty pattern, all zero, which writes
// nothing.
struct RowPattern {
  uint16_t column;  // the byte holding x1, within its scan line
  uint16_t whole;
  uint8_t first, last, flip;
};
RowPattern row_pattern(int16_t x1, int16_t x2, uint8_t flip);

// The pattern on the scan line that starts at `row` (a row_start offset).
void write_row(Pc& pc, uint16_t row, const RowPattern& p);

// The row pattern on every scan line y1..y2 (on the screen, y1 <= y2), top
// to bottom.
void write_row_block(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t flip);

}  // namespace egadrv
