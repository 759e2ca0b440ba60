#pragma once

#include <stdint.h>

#include "driver/platform/pc.h"

namespace egadrv {

// Writes the pixels x1..x2 (0 <= x1 <= x2 <= 639) of one scan line whose
// byte holding x1 is at `offset`: a partial first byte, whole bytes, a
// partial last byte, each read and then written. Every mask is XORed with
// `flip` first: 0x00 writes the masks, 0xFF their complements (for AND).
void write_row_pattern(Pc& pc, uint16_t offset, int16_t x1, int16_t x2, uint8_t flip);

// The row pattern on every scan line y1..y2 (on the screen, y1 <= y2), top
// to bottom.
void write_row_block(Pc& pc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t flip);

}  // namespace egadrv
