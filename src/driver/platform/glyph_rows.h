#pragma once

#include <stdint.h>

namespace egadrv {

// `count` rows of eight pixels, the first at byte `bottom` and each next one
// a scan line higher, `k` (0..7) columns into their bytes: with k = 0 one
// byte per row, otherwise the row's high part in its byte and its low k bits
// at the top of the next byte. Each byte is read, loading the latches, and
// then written with its part of the row.
struct GlyphRows {
  uint16_t bottom;
  const uint8_t* rows;
  uint8_t count;
  uint8_t k;
};

inline constexpr uint16_t glyph_rows_row_bytes = 80;
inline constexpr uint8_t glyph_cell_rows = 8;  // the rows of a font glyph

// The operation in plain C++, for any platform that reads then writes a
// byte: its meaning, and the model's way of carrying it out.
template <class Platform>
inline void write_glyph_rows(Platform& pc, const GlyphRows& g) {
  uint16_t offset = g.bottom;
  for (uint8_t r = 0; r < g.count; ++r) {
    const uint8_t bits = g.rows[r];
    if (g.k == 0) {
      pc.vram_read_write(offset, bits);
    } else {
      pc.vram_read_write(offset, static_cast<uint8_t>(bits >> g.k));
      pc.vram_read_write(static_cast<uint16_t>(offset + 1),
                         static_cast<uint8_t>(bits << (8 - g.k)));
    }
    offset = static_cast<uint16_t>(offset - glyph_rows_row_bytes);
  }
}

}  // namespace egadrv
