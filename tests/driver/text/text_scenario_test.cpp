#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/text/bitmap_font.h"
#include "host/host.h"

namespace egadrv {
namespace {

uint32_t far_arg(FarPtr p) {
  return (uint32_t{p.segment} << 16) | p.offset;
}

// A loaded driver whose window is the whole screen at zoom 1, origin (0, 0).
struct Scenario {
  host::Host host;
  Driver& d;

  Scenario() : d((host.init(0xA55A), host.driver())) {
    d.draw.clip_xmax = 639;
    d.draw.clip_ymax = 349;
    d.raster.plane_mask = 0x03;
  }
  FarPtr place(const std::string& bytes) {
    return host.place(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  // The 8 scan lines of the byte-aligned cell at byte column `cell` above
  // scan line `bottom`, bottom row first, as the font stores a glyph.
  std::vector<uint8_t> cell(int cell, int bottom) {
    const std::vector<uint8_t> rows = host.machine().adapter.visible_rows();
    std::vector<uint8_t> out;
    for (int r = 0; r < 8; ++r)
      out.push_back(rows[80 * (bottom - r) + cell]);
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
  s.host.call(33, {2, far_arg(s.place(std::string("Hello") + '\0')), 16, 40});
  EXPECT_EQ(s.cell(2, 40), glyph('H'));
  EXPECT_EQ(s.cell(3, 40), glyph('e'));
  EXPECT_EQ(s.cell(4, 40), glyph('l'));
  EXPECT_EQ(s.cell(5, 40), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(s.d.draw.current_x, 16);

  // draw_counted_text_rel from there, 24 columns right and 16 down.
  s.host.call(38, {far_arg(s.place(std::string("\x02ok", 3))), 24, 16});
  EXPECT_EQ(s.cell(5, 56), glyph('o'));
  EXPECT_EQ(s.cell(6, 56), glyph('k'));
  EXPECT_EQ(s.d.draw.current_x, 40);
  EXPECT_EQ(s.d.draw.current_y, 56);

  // draw_text_rel and draw_counted_text with a negative offset.
  s.host.call(34, {10, far_arg(s.place(std::string("Z") + '\0')), static_cast<uint16_t>(-8), 20});
  EXPECT_EQ(s.cell(4, 76), glyph('Z'));
  s.host.call(37, {far_arg(s.place(std::string("\x01Q", 2))), 8, 100});
  EXPECT_EQ(s.cell(1, 100), glyph('Q'));
}

TEST(TextScenario, TheBannerIgnoresTheDrawingState) {
  Scenario s;
  s.d.draw.zoom = 5;
  s.d.draw.origin_x = 300;
  s.host.call(5, {});
  EXPECT_EQ(s.cell(0, 28), glyph('E'));
  EXPECT_EQ(s.cell(47, 28), glyph('V'));
  EXPECT_EQ(s.cell(48, 28), glyph('4'));
}

TEST(TextScenario, DrawImageTurnsThroughTheWorkBuffer) {
  Scenario s;
  const auto block = s.host.machine().dos.allocate(0x400);
  ASSERT_TRUE(block.ok);
  s.d.screen.work_buffer = FarPtr{0, block.value};
  s.d.screen.work_buffer_upper = FarPtr{0x2000, block.value};

  // A 16 x 8 source whose top row is ink: a quarter turn counterclockwise
  // draws it as the left column, 16 rows of 1 byte. The orientation word's
  // high byte does not count.
  std::vector<uint8_t> image(16, 0);
  image[0] = image[1] = 0xFF;
  image[15] = 0x01;  // the bottom row's rightmost pixel ends at the top right
  const FarPtr at = s.host.place(image);
  s.host.call(32, {far_arg(at), 16, 1, 64, 100, 15, 7, 0x0301});
  const pcmodel::EgaAdapter& a = s.host.machine().adapter;
  for (int y = 100; y < 116; ++y) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(a.pixel(64, y));
    for (int x = 65; x < 72; ++x)
      EXPECT_EQ(a.pixel(x, y), x == 71 && y == 100);
  }
  EXPECT_EQ(s.d.draw.current_x, 64);
  EXPECT_EQ(s.d.draw.current_y, 100);
  // The turned image stays in the WorkBuffer for the host.
  EXPECT_EQ(s.host.machine().memory.read8(block.value, 0), 0x81);
  EXPECT_EQ(s.host.machine().memory.read8(block.value, 15), 0x80);
}

}  // namespace
}  // namespace egadrv
