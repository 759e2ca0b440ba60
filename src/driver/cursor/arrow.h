#pragma once

#include <stdint.h>

#include "driver/cursor/cursor_state.h"

namespace egadrv {

struct Raster;

// The arrow, 15 rows of 8 pixels, bit 7 leftmost: pixels whose mask bit is
// 0 are cleared, then pixels whose image bit is 1 are set.
inline constexpr uint8_t arrow_mask[arrow_height] = {0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00, 0x00,
                                                     0x03, 0x03, 0x61, 0xE1, 0xF0, 0xF0, 0xF0};
inline constexpr uint8_t arrow_image[arrow_height] = {
    0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xF0, 0xD8, 0x98, 0x0C, 0x0C, 0x06, 0x06, 0x00};

// A row moved s pixels right within two bytes (left byte in the high half):
// the mask with one-bits around it, the image with zero-bits.
constexpr uint16_t shifted_mask_row(uint8_t bits, uint8_t s) {
  const uint16_t before = static_cast<uint16_t>(uint32_t{0xFFFF} << (16 - s));
  const uint16_t after = static_cast<uint16_t>((uint32_t{1} << (8 - s)) - 1);
  return static_cast<uint16_t>(before | (uint32_t{bits} << (8 - s)) | after);
}
constexpr uint16_t shifted_image_row(uint8_t bits, uint8_t s) {
  return static_cast<uint16_t>(uint32_t{bits} << (8 - s));
}

// Draws `rows` rows of the arrow with its tip on device pixel (dx, dy),
// keeping the bytes under it in the save area; erase_arrow puts them back.
void draw_arrow(Raster& r, CursorState& c, uint8_t rows, int16_t dx, int16_t dy);
void erase_arrow(Raster& r, const CursorState& c);

}  // namespace egadrv
