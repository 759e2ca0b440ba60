#pragma once

#include <stdint.h>

#include "ega/screen.h"

namespace egadrv {

// The adapter's memory as the driver lays it out: the picture of ega/screen.h
// fills offsets 0..27999 and the rest is spare memory for save areas.

// Offset of the first byte of scan line y. A multiplication rather than a
// table of 350 offsets: one instruction on the 386, 700 bytes less in the
// image.
inline constexpr uint16_t row_start(int16_t y) {
  return static_cast<uint16_t>(y * bytes_per_row);
}

inline constexpr uint8_t pixel_bits[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
inline constexpr uint8_t left_masks[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr uint8_t right_masks[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// Offset of the byte holding device pixel (x, y); the pixel's bit is
// pixel_bits[x & 7]. The caller keeps (x, y) on the screen.
inline constexpr uint16_t pixel_address(int16_t x, int16_t y) {
  return static_cast<uint16_t>(row_start(y) + (static_cast<uint16_t>(x) >> 3));
}

}  // namespace egadrv
