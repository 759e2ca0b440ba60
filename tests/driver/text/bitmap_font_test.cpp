#include "driver/text/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace egadrv {
namespace {

std::vector<uint8_t> glyph(uint8_t code) {
  const uint8_t* g = glyph_bytes(code);
  return {g, g + glyph_rows};
}

TEST(BitmapFont, TellingRowsAreExact) {
  using Rows = std::vector<uint8_t>;
  EXPECT_EQ(glyph(0x20), (Rows{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(glyph(0x41), (Rows{0x00, 0x82, 0x82, 0xFE, 0x82, 0x82, 0x44, 0x38}));
  EXPECT_EQ(glyph(0x67), (Rows{0x7C, 0x02, 0x7E, 0x82, 0x82, 0x7C, 0x00, 0x00}));
  EXPECT_EQ(glyph(0x5F), (Rows{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(glyph(0x7F), (Rows{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(sizeof bitmap_font.bytes, 768u);
}

// The layout every glyph keeps, checked over all 96.
TEST(BitmapFont, EveryGlyphKeepsTheCellLayout) {
  const std::string descenders = ",;gjpqy";
  const std::string ascenders = "bdfhklt";
  for (int code = 0x20; code <= 0x7F; ++code) {
    SCOPED_TRACE("glyph 0x" + std::to_string(code) + " '" + std::string(1, char(code)) + "'");
    const std::vector<uint8_t> g = glyph(static_cast<uint8_t>(code));
    const char c = static_cast<char>(code);
    const bool wide = code == 0x5F || code == 0x7F;

    // Column 7 is blank except in the underscore and the block.
    if (!wide) {
      for (uint8_t row : g)
        EXPECT_EQ(row & 0x01, 0);
    }

    // Row 0 carries only descenders and the underscore.
    if (descenders.find(c) != std::string::npos) {
      EXPECT_NE(g[0], 0) << "a descender reaches row 0";
    } else if (code != 0x5F) {
      EXPECT_EQ(g[0], 0);
    }

    // Capitals and digits stand on row 1 and reach row 7.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      EXPECT_NE(g[1], 0);
      EXPECT_NE(g[7], 0);
    }

    // Small letters share one x-height: rows 2..6 (bottom row first: bytes
    // 1..5, or 2..5 above a descender); only ascenders and the dots of i and
    // j rise above it, and only ascenders reach row 7 without a gap.
    if (c >= 'a' && c <= 'z') {
      EXPECT_NE(g[5], 0) << "the x-height is reached";
      if (ascenders.find(c) != std::string::npos) {
        EXPECT_NE(g[7], 0);
        EXPECT_NE(g[6], 0);
      } else if (c == 'i' || c == 'j') {
        EXPECT_NE(g[7], 0);
        EXPECT_EQ(g[6], 0) << "the dot stands apart";
      } else {
        EXPECT_EQ(g[7], 0);
        EXPECT_EQ(g[6], 0);
      }
    }

    // Every printable glyph but the space has ink.
    int ink = 0;
    for (uint8_t row : g)
      ink += row;
    if (code == 0x20) {
      EXPECT_EQ(ink, 0);
    } else {
      EXPECT_NE(ink, 0);
    }
  }
}

TEST(BitmapFont, NoTwoGlyphsAreAlike) {
  for (int a = 0x20; a <= 0x7F; ++a)
    for (int b = a + 1; b <= 0x7F; ++b)
      EXPECT_NE(glyph(static_cast<uint8_t>(a)), glyph(static_cast<uint8_t>(b))) << a << " " << b;
}

}  // namespace
}  // namespace egadrv
