#pragma once

#include <stdint.h>

namespace egadrv {

// An 8 x 8 block of pixels copied between two far buffers and turned about
// its diagonal: source row k (k < source_rows, the others empty) is the byte
// at source_offset + k * source_stride, bit 7 its leftmost pixel; target
// byte i (i < target_rows) is column i of the block, row k in its bit 7 - k,
// written at target_offset + i * target_stride. Offsets wrap within their
// segments; strides may be negative. Rows and columns are 1..8.
struct BitBlockTurn {
  uint16_t source_segment;
  uint16_t source_offset;
  uint16_t source_stride;
  uint16_t source_rows;
  uint16_t target_segment;
  uint16_t target_offset;
  uint16_t target_stride;
  uint16_t target_rows;
};

// The operation in plain C++, for any platform with peek8 and poke8: its
// meaning, and the model's way of carrying it out.
template <class Platform>
inline void turn_bit_block(Platform& pc, const BitBlockTurn& t) {
  uint8_t rows[8];
  for (uint16_t k = 0; k < 8; ++k)
    rows[k] = k < t.source_rows
                  ? pc.peek8(t.source_segment,
                             static_cast<uint16_t>(t.source_offset + k * t.source_stride))
                  : 0;
  for (uint16_t i = 0; i < t.target_rows; ++i) {
    uint8_t column = 0;
    for (uint16_t k = 0; k < 8; ++k)
      column = static_cast<uint8_t>(column | (((rows[k] >> (7 - i)) & 1) << (7 - k)));
    pc.poke8(t.target_segment, static_cast<uint16_t>(t.target_offset + i * t.target_stride),
             column);
  }
}

}  // namespace egadrv
