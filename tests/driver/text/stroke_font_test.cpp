/*
 * Checks the built-in stroke font by reading its glyph bytes directly, with no drawing. One helper
 * collects a glyph's byte pairs up to the (0, 0) terminator, and a second follows them as pen
 * moves to find where the pen ends and how far the strokes reach. The decoding tests come first
 * because the metrics rest on that decoding; byte-exact samples and table checks follow, then
 * measurements of letters, figures and symbols. Coordinates are font units with y growing
 * downward, so a height above the baseline is negative.
 */
#include "driver/text/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace egadrv {
namespace {

// The bytes of one glyph up to and including its terminator.
std::vector<uint8_t> glyph_bytes(uint16_t entry) {
  const uint16_t start = stroke_glyph_offset(entry);
  std::vector<uint8_t> bytes;
  // The i + 1 bound keeps the second byte of a pair inside the data. Without a terminator the test
  // fails, yet the bytes read so far are still returned.
  for (uint16_t i = start; i + 1 < stroke_glyph_data_size; i += 2) {
    bytes.push_back(stroke_font.glyph_data[i]);
    bytes.push_back(stroke_font.glyph_data[i + 1]);
    if (is_glyph_end(stroke_font.glyph_data[i], stroke_font.glyph_data[i + 1])) return bytes;
  }
  ADD_FAILURE() << "glyph " << entry << " runs off the end of the glyph data";
  return bytes;
}

// Where the pen goes when a glyph is drawn at scale 1 from (0, 0).
struct GlyphWalk {
  int end_x = 0, end_y = 0;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;  // over every pen position
  // The start values lie far outside the glyph sizes tested here, so the first drawn step replaces
  // them. A glyph without ink, such as the space, keeps them, and its ink width and height would
  // then be meaningless.
  int ink_min_x = 1000, ink_max_x = -1000, ink_min_y = 1000, ink_max_y = -1000;  // drawn steps
  int steps = 0;
  bool last_pen_down = false;
};

GlyphWalk walk(uint16_t entry) {
  GlyphWalk w;
  const std::vector<uint8_t> bytes = glyph_bytes(entry);
  int x = 0, y = 0;
  // Stops before the last pair, the terminator. Adding to i instead of subtracting from size()
  // avoids unsigned wraparound on an empty vector.
  for (size_t i = 0; i + 2 < bytes.size(); i += 2) {
    const StrokeStep s = decode_stroke_step(bytes[i], bytes[i + 1]);
    const int nx = x + s.dx, ny = y + s.dy;
    if (s.pen_down) {
      // Both ends of a drawn step count as ink, because the step may start where a pen-up move
      // left the pen.
      w.ink_min_x = std::min({w.ink_min_x, x, nx});
      w.ink_max_x = std::max({w.ink_max_x, x, nx});
      w.ink_min_y = std::min({w.ink_min_y, y, ny});
      w.ink_max_y = std::max({w.ink_max_y, y, ny});
    }
    x = nx;
    y = ny;
    w.min_x = std::min(w.min_x, x);
    w.max_x = std::max(w.max_x, x);
    w.min_y = std::min(w.min_y, y);
    w.max_y = std::max(w.max_y, y);
    w.last_pen_down = s.pen_down;
    ++w.steps;
  }
  w.end_x = x;
  w.end_y = y;
  return w;
}

std::string hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(StrokeStepDecoding, SignedFieldsAndPenBit) {
  struct Case {
    uint8_t b0, b1;
    int dx, dy;
    bool pen_down;
  };
  // The first byte is dx as a signed 8-bit value; the second holds the pen in bit 7 and dy as a
  // signed 7-bit value below it. So 0x82 is pen down with dy 2, and 0x7D is pen up with dy 125 -
  // 128 = -3.
  const Case cases[] = {
      {0x03, 0x7D, 3, -3, false}, {0xFD, 0x82, -3, 2, true},    {0x00, 0xC0, 0, -64, true},
      {0x00, 0x80, 0, 0, true},   {0x7F, 0x3F, 127, 63, false}, {0x80, 0x40, -128, -64, false},
      {0x08, 0x00, 8, 0, false},  {0xFF, 0xFF, -1, -1, true},
  };
  for (const Case& c : cases) {
    const StrokeStep s = decode_stroke_step(c.b0, c.b1);
    EXPECT_EQ(s.dx, c.dx) << hex({c.b0, c.b1});
    EXPECT_EQ(s.dy, c.dy) << hex({c.b0, c.b1});
    EXPECT_EQ(s.pen_down, c.pen_down) << hex({c.b0, c.b1});
  }
  EXPECT_TRUE(is_glyph_end(0x00, 0x00));
  EXPECT_FALSE(is_glyph_end(0x00, 0x80));  // a single point, not the end
  EXPECT_FALSE(is_glyph_end(0x01, 0x00));
}

// The word reading of a step, as the device-pixel glyph walk reads it,
// against the byte reading, for every pair of bytes.
TEST(StrokeStepDecoding, WordReadingAgreesWithTheBytes) {
  for (int b0 = 0; b0 < 256; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const uint8_t bytes[2] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1)};
      const uint16_t w = stroke_step_word(bytes);
      const StrokeStep a = decode_stroke_step(bytes[0], bytes[1]);
      const StrokeStep b = decode_stroke_word(w);
      // The word must be zero for the terminator alone, so that a walk over words can end on a
      // plain zero test. A drawn point, 00 80, must therefore stay nonzero.
      ASSERT_EQ(w == 0, is_glyph_end(bytes[0], bytes[1])) << hex({bytes[0], bytes[1]});
      ASSERT_EQ(a.dx, b.dx) << hex({bytes[0], bytes[1]});
      ASSERT_EQ(a.dy, b.dy) << hex({bytes[0], bytes[1]});
      ASSERT_EQ(a.pen_down, b.pen_down) << hex({bytes[0], bytes[1]});
    }
  }
}

TEST(StrokeFontData, TellingRowsByteExact) {
  struct Row {
    uint16_t entry;
    const char* bytes;
  };
  // Entry 0x00 reads as 8 right, then 8 left and 3 up, then 3 down, all drawn: a closed triangle
  // ending at its start. Entry 128 is the same shape with 12 and 6.
  const Row rows[] = {
      {0x20, "08 00 00 00"},
      {0x41, "00 FA 01 FF 02 80 01 81 00 86 00 7D FC 80 08 03 00 00"},
      {0x2E, "01 00 01 80 00 FF FF 80 00 81 07 00 00 00"},
      {0x00, "08 80 F8 FD 00 83 00 00"},
      {128, "0C 80 F4 FA 00 86 00 00"},
      {0x5F, "08 80 00 00"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(hex(glyph_bytes(r.entry)), r.bytes) << "entry " << r.entry;
}

TEST(StrokeFontData, SpaceGlyphSharedByControlCodesAndLastAlternates) {
  const uint16_t space = stroke_glyph_offset(0x20);
  for (uint16_t e = 0x16; e < 0x20; ++e)
    EXPECT_EQ(stroke_glyph_offset(e), space) << e;
  for (uint16_t e = 128 + 0x1B; e < 160; ++e)
    EXPECT_EQ(stroke_glyph_offset(e), space) << e;
  // Everything else has a glyph of its own.
  for (uint16_t e = 0; e < 160; ++e) {
    const bool shares = (e >= 0x16 && e <= 0x20) || e >= 128 + 0x1B;
    if (!shares) {
      EXPECT_NE(stroke_glyph_offset(e), space) << e;
    }
  }
}

TEST(StrokeFontData, EveryEntryEndsWithinTheData) {
  for (uint16_t e = 0; e < stroke_glyph_entries; ++e) {
    // Checked first with an ASSERT, since the walk below starts reading at this offset.
    ASSERT_LT(stroke_glyph_offset(e), stroke_glyph_data_size) << e;
    EXPECT_EQ(stroke_glyph_offset(e) % 2, 0) << e;
    const std::vector<uint8_t> bytes = glyph_bytes(e);
    ASSERT_GE(bytes.size(), 2u);
    // A pen-up (0, 0) step cannot occur before the end.
    for (size_t i = 0; i + 2 < bytes.size(); i += 2)
      EXPECT_FALSE(is_glyph_end(bytes[i], bytes[i + 1])) << e;
  }
}

// Printable glyphs: from the reference point, 8 units on along the baseline,
// within 7 above and 2 below, never left of the start or past the advance.
TEST(StrokeFontMetrics, PrintableGlyphsAdvanceEightOnTheBaseline) {
  std::vector<uint16_t> entries;
  for (uint16_t c = 0x20; c < 0x80; ++c)
    entries.push_back(c);
  for (uint16_t e = 150; e < 155; ++e)
    entries.push_back(e);  // the five alternate figures
  for (uint16_t e : entries) {
    const GlyphWalk w = walk(e);
    // For A the steps run (0,-6), (1,-7), (3,-7), (4,-6), (4,0) drawn, a pen-up move to (4,-3),
    // the crossbar to (0,-3), then a pen-up move of (8, 3) to (8, 0).
    EXPECT_EQ(w.end_x, 8) << "entry " << e;
    EXPECT_EQ(w.end_y, 0) << "entry " << e;
    EXPECT_GE(w.min_y, -7) << "entry " << e;
    EXPECT_LE(w.max_y, 2) << "entry " << e;
    EXPECT_GE(w.min_x, 0) << "entry " << e;
    EXPECT_LE(w.max_x, 8) << "entry " << e;
    // The underscore is one drawn step across the full advance, so neighbouring ones join into an
    // unbroken line.
    if (e == '_') {
      EXPECT_EQ(w.steps, 1);
      EXPECT_TRUE(w.last_pen_down);
    } else {
      EXPECT_FALSE(w.last_pen_down) << "entry " << e << " must end with a pen-up step";
    }
    // Ink from 0 to 4 covers five positions and leaves the rest of the advance as a gap. The
    // underscore fills the advance, and the space has no ink to measure.
    if (e != ' ' && e != '_') {
      EXPECT_LE(w.ink_max_x, 4) << "entry " << e << " is 5 units wide";
    }
  }
}

TEST(StrokeFontMetrics, CapitalsSmallLettersAndDescenders) {
  const std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhklt";
  const std::string small = "acemnorsuvwxz";
  const std::string descending = "gjpqy";
  for (char c : tall)
    EXPECT_EQ(walk(c).ink_min_y, c == 't' ? -6 : -7) << c;
  for (char c : small) {
    EXPECT_EQ(walk(c).ink_min_y, -4) << c;
    EXPECT_EQ(walk(c).ink_max_y, 0) << c;
  }
  for (char c : descending) {
    EXPECT_EQ(walk(c).ink_max_y, 2) << c;
    EXPECT_EQ(walk(c).ink_min_y, c == 'j' ? -7 : -4) << c;
  }
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789acemnorsuvwxz"))
    EXPECT_EQ(walk(c).ink_max_y, 0) << c << " sits on the baseline";
}

TEST(StrokeFontMetrics, SymbolsAndTheirLargerAlternates) {
  for (uint16_t code = 0; code < 0x16; ++code) {
    const GlyphWalk normal = walk(code);
    const GlyphWalk large = walk(static_cast<uint16_t>(128 + code));
    // Extents are differences between end positions: the triangle of code 0 measures 8 by 3, its
    // alternate 12 by 6.
    const int width = normal.ink_max_x - normal.ink_min_x;
    const int height = normal.ink_max_y - normal.ink_min_y;
    EXPECT_GE(width, 4) << "symbol " << code;
    EXPECT_LE(width, 18) << "symbol " << code;
    EXPECT_LE(height, 6) << "symbol " << code;
    const int large_width = large.ink_max_x - large.ink_min_x;
    const int large_height = large.ink_max_y - large.ink_min_y;
    EXPECT_LE(large_width, 26) << "alternate " << code;
    EXPECT_LE(large_height, 8) << "alternate " << code;
    // Areas are compared, 72 against 24 for code 0, so an alternate need not grow in both
    // directions.
    EXPECT_GT(large_width * large_height, width * height) << "alternate " << code;
    // Figures keep to the cell's baseline: nothing below it.
    EXPECT_LE(normal.max_y, 0) << "symbol " << code;
    // max_y includes pen-up moves and the start at 0, so the pen may not even travel below the
    // baseline.
    EXPECT_LE(large.max_y, 0) << "alternate " << code;
  }
}

}  // namespace
}  // namespace egadrv
