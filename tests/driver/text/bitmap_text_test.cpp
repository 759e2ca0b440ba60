/*
 * Checks how text gets from the host to the screen. copy_host_text turns a zero-terminated host
 * text into the driver's counted buffer; the string calls move the current point, clip in world
 * units and place one 8 x 8 cell per character; draw_char puts a single glyph at a device position
 * and does its own screen check. The expected pictures mostly use the letter A, whose 20 lit
 * pixels make lit_count a count of drawn characters. A final test covers the banner, which must
 * not depend on the drawing state.
 */
#include "driver/text/bitmap_text.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/interface/adapter_description.h"
#include "driver/text/bitmap_font.h"
#include "pcmodel/trace.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::art;
using testing::DriverFixture;
using testing::Start;

// The buffer is a counted text: byte 0 holds the length and the characters start at byte 1, with
// no terminator to rely on.
std::string buffer_contents(const Driver& d) {
  const uint8_t* b = d.text.buffer.bytes;
  return std::string(reinterpret_cast<const char*>(b + 1), b[0]);
}

// The count is a single byte, hence the ceiling of 255: limit 254 reaches it exactly and 300 is
// cut to it. Limit 32767 also guards the limit + 1 step, which does not fit in int16_t.
TEST(CopyHostText, TakesAtMostLimitPlusOneBytesAndNeverMoreThan255) {
  struct Case {
    int16_t limit;
    std::string text;  // a zero byte follows
    std::string expected;
  };
  const std::string long_text(400, 'x');
  const Case cases[] = {
      {0, "AB", "A"},         // limit 0 still admits one character
      {3, "ABCDEF", "ABCD"},  // no zero among the examined bytes
      {10, "HI", "HI"},       // the zero byte ends the text
      {5, "", ""},            // an empty text
      {300, long_text, long_text.substr(0, 255)},
      {254, long_text, long_text.substr(0, 255)},
      {32767, long_text, long_text.substr(0, 255)},
      {-1, "AB", ""},  // a negative limit admits nothing
      {-32768, "AB", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    DriverFixture f{Start::drawing};
    copy_host_text(f.d, c.limit, f.put_text(c.text + '\0'));
    EXPECT_EQ(buffer_contents(f.d), c.expected);
  }
}

TEST(CopyHostText, LeavesTheBytesBeyondTheCountAsTheyWere) {
  DriverFixture f{Start::drawing};
  copy_host_text(f.d, 100, f.put_text(std::string("ABCDEF") + '\0'));
  copy_host_text(f.d, 100, f.put_text(std::string("XY") + '\0', 0x100));
  EXPECT_EQ(buffer_contents(f.d), "XY");
  // Bytes 1 and 2 now hold XY, so the old text shows from byte 3 on. Finding C there also proves
  // that the host's zero byte is not stored.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.d.text.buffer.bytes + 3), 4), "CDEF");
}

TEST(CopyHostText, ReadsWithinTheTextsSegment) {
  DriverFixture f{Start::drawing};
  // The text starts two bytes before the segment's end and goes on at its start.
  f.put_text("AB", 0xFFFE);
  f.put_text(std::string("C") + '\0', 0);
  // The offset has to wrap from 0xFFFF to 0 with the segment unchanged; a linear address would run
  // on into the memory after the segment and miss the C.
  copy_host_text(f.d, 20, FarPtr{0xFFFE, DriverFixture::host_data_segment});
  EXPECT_EQ(buffer_contents(f.d), "ABC");
}

// Written top row first, as picture returns it, while the font stores the bottom row first. It has
// 20 lit pixels, the figure the lit_count checks build on.
const std::string glyph_a = art({
    "..###...",
    ".#...#..",
    "#.....#.",
    "#.....#.",
    "#######.",
    "#.....#.",
    "#.....#.",
    "........",
});

TEST(DrawChar, PutsTheGlyphWithItsBottomRowOnTheReferenceLine) {
  DriverFixture f{Start::drawing};
  draw_char(f.d, 'A', 8, 20);
  EXPECT_EQ(f.picture(8, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.lit_count(), 20);
}

TEST(DrawChar, ShiftsAnUnalignedCellAcrossTwoBytes) {
  DriverFixture f{Start::drawing};
  draw_char(f.d, 'A', 13, 20);
  EXPECT_EQ(f.picture(13, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.lit_count(), 20);

  // Each row: read and write the byte, then read and write the next one.
  DriverFixture g{Start::drawing};
  // Tracing starts after the fixture is set up, so the lines hold just the accesses of this one
  // character.
  g.start_trace();
  draw_char(g.d, 'A', 13, 20);
  const std::vector<std::string> lines = g.trace_lines();
  // Four register writes come first: the map mask selects planes 0 and 1, and the function select
  // is set to OR. Then come eight rows of four accesses. Each read loads the latches that the
  // following write combines with, so the order matters and even a zero byte leaves the screen as
  // it was.
  ASSERT_EQ(lines.size(), 4u + 8 * 4);
  EXPECT_EQ(lines[0], "out 3c4 02");
  EXPECT_EQ(lines[1], "out 3c5 03");
  EXPECT_EQ(lines[2], "out 3ce 03");
  EXPECT_EQ(lines[3], "out 3cf 10");
  // Bottom row (blank) at 80 * 20 + 1 = 0x641, then one scan line up.
  EXPECT_EQ(lines[4], "rd 641");
  EXPECT_EQ(lines[5], "wr 641 00");
  EXPECT_EQ(lines[6], "rd 642");
  EXPECT_EQ(lines[7], "wr 642 00");
  EXPECT_EQ(lines[8], "rd 5f1");
  EXPECT_EQ(lines[9], "wr 5f1 04");  // 0x82 >> 5
  EXPECT_EQ(lines[10], "rd 5f2");
  EXPECT_EQ(lines[11], "wr 5f2 10");  // 0x82 << 3, low byte
}

// Bit 7 of the code asks for the bar, so 0xC1 is A with a bar. The height depends on dev_x & 7: 16
// and 0 give ten lines, 20 and 623 give nine. The bar is as wide as the cell and clear of it,
// which adds 8 pixels to the 20.
TEST(DrawChar, DrawsTheBarTenScanLinesUpOnAByteBoundaryAndNineOtherwise) {
  struct Case {
    int16_t dev_x;
    int bar_line;
  };
  for (const Case c : {Case{16, 20 - 10}, Case{20, 20 - 9}, Case{0, 20 - 10}, Case{623, 20 - 9}}) {
    SCOPED_TRACE(c.dev_x);
    DriverFixture f{Start::drawing};
    draw_char(f.d, 0xC1, c.dev_x, 20);
    EXPECT_EQ(f.picture(c.dev_x, 13, 8, 8), glyph_a);
    EXPECT_EQ(f.picture(c.dev_x, c.bar_line, 8, 1), "########\n");
    EXPECT_EQ(f.lit_count(), 20 + 8);
  }
}

TEST(DrawChar, LeavesOutABarThatWouldLieAboveTheScreen) {
  struct Case {
    int16_t dev_x;
    int16_t dev_y;
    int bar_line;  // -1: no bar
  };
  // The cell fits from dev_y = 7 on, but the bar needs 10 on a byte boundary and 9 elsewhere.
  // Between those values the glyph must still appear without its bar.
  const Case cases[] = {{8, 7, -1}, {8, 9, -1}, {8, 10, 0}, {9, 8, -1}, {9, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dev_x) + "," + std::to_string(c.dev_y));
    DriverFixture f{Start::drawing};
    draw_char(f.d, 0xC1, c.dev_x, c.dev_y);
    EXPECT_EQ(f.picture(c.dev_x, c.dev_y - 7, 8, 8), glyph_a);
    EXPECT_EQ(f.lit_count(), c.bar_line < 0 ? 20 : 28);
    if (c.bar_line >= 0) {
      EXPECT_EQ(f.picture(c.dev_x, c.bar_line, 8, 1), "########\n");
    }
  }
}

TEST(DrawChar, DrawsNothingForCodesBelowTheSpace) {
  // The test applies to the low seven bits: 0x85 and 0x9F are 0x05 and 0x1F with the bar bit set,
  // and they get no bar either.
  for (uint8_t ch : {0x00, 0x0A, 0x1F, 0x85, 0x9F}) {
    DriverFixture f{Start::drawing};
    draw_char(f.d, ch, 16, 20);
    EXPECT_EQ(f.lit_count(), 0) << int(ch);
  }
}

TEST(DrawChar, DropsACellThatDoesNotLieWhollyOnTheScreen) {
  struct Case {
    int16_t dev_x;
    int16_t dev_y;
    bool drawn;
  };
  // A cell covers dev_x to dev_x + 7 and dev_y - 7 to dev_y, so 632 ends on column 639 and 633
  // would pass it. A cell that crosses an edge is dropped whole, not cut.
  const Case cases[] = {{632, 349, true}, {633, 349, false},     {639, 100, false},
                        {-1, 100, false}, {0, 7, true},          {0, 6, false},
                        {0, 350, false},  {-32768, 32767, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dev_x) + "," + std::to_string(c.dev_y));
    DriverFixture f{Start::drawing};
    draw_char(f.d, 0xFF, c.dev_x, c.dev_y);  // the block with a bar
    EXPECT_EQ(f.lit_count() != 0, c.drawn);
    EXPECT_TRUE(f.spare_memory_untouched());
  }
}

void draw(DriverFixture& f, const std::string& text, int16_t x, int16_t y) {
  draw_counted_text(f.d, f.put_counted(text), x, y);
}

TEST(DrawString, NeedsAllEightScanLinesOfTheCellsInsideTheWindow) {
  DriverFixture f{Start::drawing};
  draw(f, "A", 0, 6);  // its top scan line would be -1
  EXPECT_EQ(f.lit_count(), 0);
  draw(f, "A", 0, 7);
  EXPECT_EQ(f.picture(0, 0, 8, 8), glyph_a);

  DriverFixture g{Start::drawing};
  draw(g, "A", 0, 350);
  EXPECT_EQ(g.lit_count(), 0);
}

TEST(DrawString, DropsCharactersWhoseCellAndOneMoreColumnPassTheRightEdge) {
  DriverFixture f{Start::drawing};
  draw(f, "A", 631, 20);  // columns 631..638
  EXPECT_EQ(f.picture(631, 13, 8, 8), glyph_a);

  DriverFixture g{Start::drawing};
  // This cell would end on column 639 and draw_char would accept it; it is the string's stricter
  // rule, x + 8 <= clip_xmax, that refuses it.
  draw(g, "A", 632, 20);
  EXPECT_EQ(g.lit_count(), 0);

  // A cell whose rightmost column would fall on clip_xmax is not drawn,
  // and neither is anything after it.
  DriverFixture h{Start::drawing};
  set_clip_window(h.d, 0, 0, 99, 349);
  draw(h, "AAAA", 76, 20);  // A at 76 and 84 drawn; at 92 it would end on column 99
  EXPECT_EQ(h.picture(84, 13, 8, 8), glyph_a);
  EXPECT_EQ(h.lit_count(), 2 * 20);
}

TEST(DrawString, SkipsCharactersLeftOfTheWindowAndKeepsThePositionsOfTheRest) {
  DriverFixture f{Start::drawing};
  set_clip_window(f.d, 100, 0, 639, 349);
  set_origin(f.d, 200, 0);
  // Skipped characters still advance the position by 8. The window's left edge maps to the origin,
  // so world x 104 lands on device column 200 + (104 - 100) = 204.
  draw(f, "BBA", 88, 20);  // B at 88 and 96 lie left of 100; A at 104
  EXPECT_EQ(f.picture(200 + 4, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.lit_count(), 20);
  EXPECT_EQ(f.d.draw.current_x, 88);

  // A text that ends left of the window: x + 8 n < clip_xmin.
  DriverFixture g{Start::drawing};
  set_clip_window(g.d, 100, 0, 639, 349);
  // The two cells end at 83 + 16 = 99, short of the window's minimum of 100.
  draw(g, "AA", 83, 20);
  EXPECT_EQ(g.lit_count(), 0);
}

TEST(DrawString, LeavesABlankCellForAControlCharacter) {
  DriverFixture f{Start::drawing};
  // The control character still takes its 8 columns, so the second A stands at 32 and not at 24.
  draw(f, "A\nA", 16, 20);
  EXPECT_EQ(f.picture(16, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.picture(32, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.lit_count(), 2 * 20);
}

TEST(DrawString, DrawsNothingAtOtherZoomsOrForAnEmptyText) {
  DriverFixture f{Start::drawing};
  f.use_zoom(2);
  draw(f, "A", 16, 20);
  EXPECT_EQ(f.lit_count(), 0);
  // The current point moves even though nothing is drawn, so later relative calls start from the
  // same place at every zoom tested here.
  EXPECT_EQ(f.d.draw.current_x, 16);
  EXPECT_EQ(f.d.draw.current_y, 20);

  DriverFixture g{Start::drawing};
  draw(g, "", 16, 20);
  EXPECT_EQ(g.lit_count(), 0);
}

TEST(DrawString, NeverWritesOffTheScreenWhateverTheWindowAndOrigin) {
  struct Case {
    int16_t xmin, ymin, xmax, ymax, origin_x, origin_y, x, y;
    int drawn;  // characters
  };
  // These windows admit cells that the screen cannot hold, so the device check has to catch them.
  // In the first case the cells start at 600, 608, 616, 624 and 632, and the sixth would start at
  // 640. In the third they start at -20, -12 and -4 before 4 is reached. In the last the mapped
  // position is 30000 + 32768 = 62768, which does not fit in int16_t.
  const Case cases[] = {
      // A wide window shifted so that the text runs off the right edge.
      {0, 0, 2000, 349, 600, 0, 0, 20, 5},
      // Cells below the last scan line.
      {0, 0, 639, 1000, 0, 300, 0, 60, 0},
      // An origin left of the screen: the first three characters are dropped.
      {0, 0, 639, 349, -20, 0, 0, 20, 4},
      // Far off in every direction.
      {-32768, -32768, 32767, 32767, 30000, 30000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DriverFixture f{Start::drawing};
    set_clip_window(f.d, c.xmin, c.ymin, c.xmax, c.ymax);
    set_origin(f.d, c.origin_x, c.origin_y);
    draw(f, "AAAAAAA", c.x, c.y);
    EXPECT_EQ(f.lit_count(), 20 * c.drawn);
    EXPECT_TRUE(f.spare_memory_untouched());
  }
}

TEST(DrawCountedText, LeavesTheCurrentPointAtTheFirstReferencePoint) {
  DriverFixture f{Start::drawing};
  const FarPtr text = f.put_counted("A");
  draw_counted_text(f.d, text, 100, 50);
  EXPECT_EQ(f.d.draw.current_x, 100);
  EXPECT_EQ(f.d.draw.current_y, 50);
  // Drawing does not advance the point past the text: the offset (0, 10) counts from (100, 50), so
  // the second A stands directly below the first.
  draw_counted_text_rel(f.d, text, 0, 10);
  EXPECT_EQ(f.d.draw.current_x, 100);
  EXPECT_EQ(f.d.draw.current_y, 60);
  EXPECT_EQ(f.picture(100, 43, 8, 8), glyph_a);
  EXPECT_EQ(f.picture(100, 53, 8, 8), glyph_a);
}

TEST(DrawCountedText, DrawsTheTextBufferHandedOverByReference) {
  DriverFixture f{Start::drawing};
  copy_host_text(f.d, 10, f.put_text(std::string("AA") + '\0'));
  // The driver's own buffer has the same counted layout as a host text, so it can be passed on
  // without another copy.
  draw_counted_text(f.d, buffer_text(f.d.text.buffer), 16, 20);
  EXPECT_EQ(f.picture(16, 13, 8, 8), glyph_a);
  EXPECT_EQ(f.picture(24, 13, 8, 8), glyph_a);
}

// At another zoom the buffer must keep its earlier text, so the zoom is tested before the copy.
// The move still happens, and the relative call below starts from it: (30, 40) plus (2, 3) gives
// (32, 43), with the cell's top at 43 - 7 = 36.
TEST(DrawText, MovesTheCurrentPointButNeitherCopiesNorDrawsAtOtherZooms) {
  DriverFixture f{Start::drawing};
  copy_host_text(f.d, 10, f.put_text(std::string("OLD") + '\0'));
  f.use_zoom(2);
  draw_text(f.d, 10, f.put_text(std::string("NEW") + '\0', 0x100), 30, 40);
  EXPECT_EQ(f.d.draw.current_x, 30);
  EXPECT_EQ(f.d.draw.current_y, 40);
  EXPECT_EQ(buffer_contents(f.d), "OLD");
  EXPECT_EQ(f.lit_count(), 0);

  set_zoom(f.d, 1);
  draw_text_rel(f.d, 0, f.put_text(std::string("AB") + '\0', 0x200), 2, 3);  // limit 0: A only
  EXPECT_EQ(buffer_contents(f.d), "A");
  EXPECT_EQ(f.picture(32, 36, 8, 8), glyph_a);
  EXPECT_EQ(f.lit_count(), 20);
  EXPECT_EQ(f.d.draw.current_x, 32);
  EXPECT_EQ(f.d.draw.current_y, 43);
}

TEST(ShowBanner, DrawsTheSamePictureOnScanLines21To28AtEveryDrawingState) {
  DriverFixture plain{Start::drawing};
  show_banner(plain.d);

  DriverFixture odd{Start::drawing};
  odd.use_zoom(3);
  set_origin(odd.d, 50, 60);
  // The minimum column lies right of the maximum, an empty window that would reject any ordinary
  // text.
  set_clip_window(odd.d, 100, 0, 90, 349);
  move_to(odd.d, 5, 6);
  show_banner(odd.d);
  EXPECT_EQ(odd.machine().adapter.visible_rows(), plain.machine().adapter.visible_rows());
  EXPECT_EQ(odd.d.draw.current_x, 5);
  EXPECT_EQ(odd.d.draw.current_y, 6);

  // Every cell of "description" + "version" from column 0 holds its
  // character, control characters a blank cell; nothing lies elsewhere.
  const std::string texts = std::string(adapter_description) + version_text;
  // The sizes are checked before the loop indexes the screen: 66 cells fit in the 80 bytes of a
  // scan line, so i never runs into the next line.
  ASSERT_EQ(texts.size(), 44u + 22u);
  const std::vector<uint8_t> screen = plain.machine().adapter.visible_rows();
  int cell_pixels = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const uint8_t code = static_cast<uint8_t>(texts[i]);
    for (int r = 0; r < 8; ++r) {
      const uint8_t expected = code >= 0x20 ? glyph_bytes(code)[r] : 0;
      EXPECT_EQ(screen[80 * (28 - r) + i], expected);
      for (int b = 0; b < 8; ++b)
        cell_pixels += (expected >> b) & 1;
    }
  }
  // The cells alone would not reveal stray pixels, but an equal total over the whole screen does.
  EXPECT_EQ(plain.lit_count(), cell_pixels);
  EXPECT_EQ(texts.find('V'), 47u);  // the version's V stands in cell 47, column 376
}

}  // namespace
}  // namespace egadrv
