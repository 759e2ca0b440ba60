#pragma once

#include <stdint.h>

namespace egadrv {

// One pen move of a stroke glyph, two bytes: byte 0 is dx (signed 8-bit);
// byte 1 holds the pen bit (bit 7: draw over the step) and dy, a signed
// 7-bit value (bit 6 its sign). Font units, x to the right, y downward.
// The bytes 00 00 end a glyph; 00 80 is a pen-down step that draws one point.
struct StrokeStep {
  int8_t dx;
  int8_t dy;
  bool pen_down;
};

inline constexpr uint8_t stroke_pen_bit = 0x80;

inline constexpr bool is_glyph_end(uint8_t b0, uint8_t b1) {
  return b0 == 0 && b1 == 0;
}

// dy: the low seven bits moved to the top and shifted back arithmetically,
// which carries bit 6 into bit 7.
inline constexpr StrokeStep decode_stroke_step(uint8_t b0, uint8_t b1) {
  const int8_t dy = static_cast<int8_t>(static_cast<int8_t>(static_cast<uint8_t>(b1 << 1)) >> 1);
  return StrokeStep{static_cast<int8_t>(b0), dy, (b1 & stroke_pen_bit) != 0};
}

// The same from the step's two bytes read as one little-endian word (byte
// 0 low): one load, the terminator the word 0, the pen the word's sign.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stroke steps are read as x86 words");
inline uint16_t stroke_step_word(const uint8_t* step) {
  uint16_t w;
  __builtin_memcpy(&w, step, 2);
  return w;
}
inline constexpr StrokeStep decode_stroke_word(uint16_t w) {
  const int16_t dy = static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(w << 1)) >> 9);
  return StrokeStep{static_cast<int8_t>(w & 0xFF), static_cast<int8_t>(dy),
                    static_cast<int16_t>(w) < 0};
}

// Glyph table entries: 0..127 for the codes 0x00..0x7F, then the alternate
// glyphs of the codes 0x00..0x1F.
inline constexpr uint16_t stroke_glyph_entries = 160;
inline constexpr uint16_t stroke_alternate_base = 128;
inline constexpr uint8_t stroke_alternate_codes = 0x20;
inline constexpr uint16_t stroke_glyph_data_size = 2200;

// Font metrics of the printable glyphs, in font units (y up is negative).
inline constexpr int8_t stroke_advance = 8;
inline constexpr int8_t stroke_cap_height = 7;
inline constexpr int8_t stroke_x_height = 4;
inline constexpr int8_t stroke_descent = 2;

// The bar over a character lies 8 units above its start point and is 8
// units long.
inline constexpr int16_t stroke_bar_rise = 8;
inline constexpr int16_t stroke_bar_length = 8;

// How far a glyph's pen reaches from its start point, in font units: the
// printable glyphs (table entries 0x20..0x7F) and the bar over a character
// stay within x 0..8, the symbols and alternate glyphs within x 0..24; all
// within y -8..2.
inline constexpr int16_t stroke_printable_reach = 8;
inline constexpr int16_t stroke_symbol_reach = 24;
inline constexpr int16_t stroke_reach_up = 8;
inline constexpr int16_t stroke_reach_down = 2;
inline constexpr bool is_printable_entry(uint16_t entry) {
  return entry >= 0x20 && entry < stroke_alternate_base;
}

// The glyph table in two levels: the entries in groups of 16, each group's
// glyphs within 510 bytes of the group's first byte, and each entry's glyph
// a number of two-byte steps on from there.
inline constexpr uint16_t stroke_group_entries = 16;
inline constexpr uint16_t stroke_glyph_groups = stroke_glyph_entries / stroke_group_entries;

struct StrokeFont {
  uint16_t group_start[stroke_glyph_groups];  // offsets into glyph_data
  uint8_t glyph_steps[stroke_glyph_entries];  // steps on from the group's start
  // The glyphs, each a run of two-byte steps ended by 00 00; entries may share.
  uint8_t glyph_data[stroke_glyph_data_size];
};

extern const StrokeFont stroke_font;

// Where the glyph for table entry `entry` (below 160) starts in glyph_data.
inline uint16_t stroke_glyph_offset(uint16_t entry) {
  return static_cast<uint16_t>(stroke_font.group_start[entry / stroke_group_entries] +
                               2 * stroke_font.glyph_steps[entry]);
}

// The first byte of the glyph for table entry `entry` (below 160).
inline const uint8_t* stroke_glyph(uint16_t entry) {
  return stroke_font.glyph_data + stroke_glyph_offset(entry);
}

}  // namespace egadrv
