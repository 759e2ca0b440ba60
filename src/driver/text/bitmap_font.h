#pragma once

#include <stdint.h>

namespace egadrv {

// The 8 x 8 font of the bitmap text: 96 glyphs for the codes 0x20..0x7F in
// code order, 8 bytes each. Byte 0 of a glyph is the bottom row of its cell,
// byte 7 the top row; bit 7 of a byte is the leftmost column and a 1 bit is
// ink. Capitals and digits stand on row 1 and reach row 7; row 0 holds only
// descenders and the underscore; column 7 stays blank except in the
// underscore and the block.
inline constexpr uint8_t bitmap_font_first = 0x20;
inline constexpr uint16_t bitmap_font_glyphs = 96;
inline constexpr uint8_t glyph_rows = 8;

struct BitmapFont {
  uint8_t bytes[bitmap_font_glyphs * glyph_rows];
};

extern const BitmapFont bitmap_font;

// The 8 bytes of the glyph of `code` (0x20..0x7F), bottom row first.
inline const uint8_t* glyph_bytes(uint8_t code) {
  return &bitmap_font.bytes[glyph_rows * (code - bitmap_font_first)];
}

}  // namespace egadrv
