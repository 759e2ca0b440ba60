#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/text/bitmap_font.h"
#include "support/host_fixture.h"

namespace egadrv {
namespace {

// The screen open (the buffers for divisors up to 5), the window the whole
// screen at zoom 1, origin (0, 0), drawing in colour 1.
struct Scenario : testing::HostFixture {
  Scenario() : HostFixture(testing::Start::drawing, 5) { EXPECT_EQ(error_byte(), 0); }
  // The 8 scan lines of the byte-aligned cell at byte column `cell` above
  // scan line `bottom`, bottom row first, as the font stores a glyph.
  std::vector<uint8_t> cell(int cell, int bottom) {
    const std::vector<uint8_t> screen = rows();
    std::vector<uint8_t> out;
    for (int r = 0; r < 8; ++r)
      out.push_back(screen[80 * (bottom - r) + cell]);
    return out;
  }
};

std::vector<uint8_t> glyph(char c) {
  const uint8_t* g = glyph_bytes(static_cast<uint8_t>(c));
  return {g, g + 8};
}

TEST(TextScenario, DrawTextAndCountedTextThroughTheEntryTable) {
  Scenario s;
  // draw_text: limit 2 takes "Hel" of "Hello", at (16, 40).
  s.call(Slot::draw_text, {2, s.place_text("Hello"), 16, 40});
  EXPECT_EQ(s.cell(2, 40), glyph('H'));
  EXPECT_EQ(s.cell(3, 40), glyph('e'));
  EXPECT_EQ(s.cell(4, 40), glyph('l'));
  EXPECT_EQ(s.cell(5, 40), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(s.d().draw.current_x, 16);

  // draw_counted_text_rel from there, 24 columns right and 16 down.
  s.call(Slot::draw_counted_text_rel, {s.place_counted("ok"), 24, 16});
  EXPECT_EQ(s.cell(5, 56), glyph('o'));
  EXPECT_EQ(s.cell(6, 56), glyph('k'));
  EXPECT_EQ(s.d().draw.current_x, 40);
  EXPECT_EQ(s.d().draw.current_y, 56);

  // draw_text_rel and draw_counted_text with a negative offset.
  s.call(Slot::draw_text_rel, {10, s.place_text("Z"), -8, 20});
  EXPECT_EQ(s.cell(4, 76), glyph('Z'));
  s.call(Slot::draw_counted_text, {s.place_counted("Q"), 8, 100});
  EXPECT_EQ(s.cell(1, 100), glyph('Q'));
}

TEST(TextScenario, TheBannerIgnoresTheDrawingState) {
  Scenario s;
  s.call(Slot::set_zoom, {5});
  s.call(Slot::set_origin, {300, 0});
  ASSERT_EQ(s.d().draw.zoom, 5);
  s.call(Slot::show_banner);
  EXPECT_EQ(s.cell(0, 28), glyph('E'));
  EXPECT_EQ(s.cell(47, 28), glyph('V'));
  EXPECT_EQ(s.cell(48, 28), glyph('4'));
}

TEST(TextScenario, DrawImageTurnsThroughTheWorkBuffer) {
  Scenario s;
  const uint16_t work = s.buffer_word();
  ASSERT_NE(work, 0);

  // A 16 x 8 source whose top row is ink: a quarter turn counterclockwise
  // draws it as the left column, 16 rows of 1 byte. The orientation word's
  // high byte does not count.
  std::vector<uint8_t> image(16, 0);
  image[0] = image[1] = 0xFF;
  image[15] = 0x01;  // the bottom row's rightmost pixel ends at the top right
  const FarPtr at = s.place(image);
  s.call(Slot::draw_image_rel, {at, 16, 1, 64, 100, 15, 7, 0x0301});
  const pcmodel::EgaAdapter& a = s.machine().adapter;
  for (int y = 100; y < 116; ++y) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(a.pixel(64, y));
    for (int x = 65; x < 72; ++x)
      EXPECT_EQ(a.pixel(x, y), x == 71 && y == 100);
  }
  EXPECT_EQ(s.d().draw.current_x, 64);
  EXPECT_EQ(s.d().draw.current_y, 100);
  // The turned image stays in the WorkBuffer for the host.
  EXPECT_EQ(s.machine().memory.read8(work, 0), 0x81);
  EXPECT_EQ(s.machine().memory.read8(work, 15), 0x80);
}

TEST(TextScenario, TextAndImagesXorOverPaintAfterTheOtherOperations) {
  Scenario s;
  // Paint, then operations that leave the adapter programmed their own way
  // (a capture, an AND clear, latch copies) before text and images run.
  s.call(Slot::fill_rect, {0, 0, 127, 31});
  s.call(Slot::capture_rows, {0, 1, s.reserve(6)});
  s.call(Slot::clear_rect, {100, 0, 127, 31});
  s.call(Slot::save_screen_area, {0, 0, 63, 31});
  s.call(Slot::restore_screen_area);
  s.call(Slot::set_xor_mode);

  s.call(Slot::draw_counted_text, {s.place_counted("A"), 8, 20});
  std::vector<uint8_t> inverted;
  for (uint8_t row : glyph('A'))
    inverted.push_back(static_cast<uint8_t>(~row));
  EXPECT_EQ(s.cell(1, 20), inverted);

  // An 8 x 8 image of 0xF0 rows at column 36 (from the current point (8, 20)):
  // its low half and the extra byte's zero bits keep the paint.
  const FarPtr image = s.place(std::vector<uint8_t>(8, 0xF0));
  s.call(Slot::draw_image_rel, {image, 8, 1, 28, -12, 0, 0, 0});
  const std::vector<uint8_t> rows = s.machine().adapter.visible_rows();
  for (int y = 8; y < 16; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(rows[80 * y + 4], 0xF0);
    EXPECT_EQ(rows[80 * y + 5], 0xFF);
  }
  EXPECT_EQ(rows[80 * 16 + 4], 0xFF);
  // The cleared part stays clear: nothing was drawn there.
  EXPECT_EQ(rows[80 * 10 + 13], 0x00);
}

}  // namespace
}  // namespace egadrv
