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

enum Slot : uint8_t {
  open_display = 0,
  show_banner = 5,
  set_color = 8,
  set_zoom = 10,
  set_clip_window = 11,
  set_origin = 12,
  draw_image_rel = 32,
  draw_text = 33,
  draw_text_rel = 34,
  draw_counted_text = 37,
  draw_counted_text_rel = 38,
  clear_rect = 43,
  fill_rect = 44,
  set_xor_mode = 46,
  save_screen_area = 49,
  restore_screen_area = 50,
  capture_rows = 51,
};

uint32_t w(int v) {
  return static_cast<uint16_t>(v);
}

// A loaded driver with the screen open (the buffers for divisors up to 5),
// the window the whole screen at zoom 1, origin (0, 0), drawing in colour 1.
struct Scenario {
  host::Host host;
  Driver& d;
  FarPtr buffer, error;

  Scenario() : d((host.init(0xA55A), host.driver())) {
    buffer = host.reserve(2);
    error = host.reserve(1);
    host.call(open_display, {far_arg(buffer), 5, far_arg(error)});
    EXPECT_EQ(host.machine().memory.read8(error.segment, error.offset), 0);
    host.call(set_clip_window, {0, 0, 639, 349});
    host.call(set_color, {1});
  }
  uint16_t work_buffer_segment() {
    return host.machine().memory.read16(buffer.segment, buffer.offset);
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
  s.host.call(draw_text, {2, far_arg(s.place(std::string("Hello") + '\0')), 16, 40});
  EXPECT_EQ(s.cell(2, 40), glyph('H'));
  EXPECT_EQ(s.cell(3, 40), glyph('e'));
  EXPECT_EQ(s.cell(4, 40), glyph('l'));
  EXPECT_EQ(s.cell(5, 40), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(s.d.draw.current_x, 16);

  // draw_counted_text_rel from there, 24 columns right and 16 down.
  s.host.call(draw_counted_text_rel, {far_arg(s.place(std::string("\x02ok", 3))), 24, 16});
  EXPECT_EQ(s.cell(5, 56), glyph('o'));
  EXPECT_EQ(s.cell(6, 56), glyph('k'));
  EXPECT_EQ(s.d.draw.current_x, 40);
  EXPECT_EQ(s.d.draw.current_y, 56);

  // draw_text_rel and draw_counted_text with a negative offset.
  s.host.call(draw_text_rel, {10, far_arg(s.place(std::string("Z") + '\0')), w(-8), 20});
  EXPECT_EQ(s.cell(4, 76), glyph('Z'));
  s.host.call(draw_counted_text, {far_arg(s.place(std::string("\x01Q", 2))), 8, 100});
  EXPECT_EQ(s.cell(1, 100), glyph('Q'));
}

TEST(TextScenario, TheBannerIgnoresTheDrawingState) {
  Scenario s;
  s.host.call(set_zoom, {5});
  s.host.call(set_origin, {300, 0});
  ASSERT_EQ(s.d.draw.zoom, 5);
  s.host.call(show_banner, {});
  EXPECT_EQ(s.cell(0, 28), glyph('E'));
  EXPECT_EQ(s.cell(47, 28), glyph('V'));
  EXPECT_EQ(s.cell(48, 28), glyph('4'));
}

TEST(TextScenario, DrawImageTurnsThroughTheWorkBuffer) {
  Scenario s;
  const uint16_t work = s.work_buffer_segment();
  ASSERT_NE(work, 0);

  // A 16 x 8 source whose top row is ink: a quarter turn counterclockwise
  // draws it as the left column, 16 rows of 1 byte. The orientation word's
  // high byte does not count.
  std::vector<uint8_t> image(16, 0);
  image[0] = image[1] = 0xFF;
  image[15] = 0x01;  // the bottom row's rightmost pixel ends at the top right
  const FarPtr at = s.host.place(image);
  s.host.call(draw_image_rel, {far_arg(at), 16, 1, 64, 100, 15, 7, 0x0301});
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
  EXPECT_EQ(s.host.machine().memory.read8(work, 0), 0x81);
  EXPECT_EQ(s.host.machine().memory.read8(work, 15), 0x80);
}

TEST(TextScenario, TextAndImagesXorOverPaintAfterTheOtherOperations) {
  Scenario s;
  // Paint, then operations that leave the adapter programmed their own way
  // (a capture, an AND clear, latch copies) before text and images run.
  s.host.call(fill_rect, {0, 0, 127, 31});
  s.host.call(capture_rows, {0, 1, far_arg(s.host.reserve(6))});
  s.host.call(clear_rect, {100, 0, 127, 31});
  s.host.call(save_screen_area, {0, 0, 63, 31});
  s.host.call(restore_screen_area, {});
  s.host.call(set_xor_mode, {});

  s.host.call(draw_counted_text, {far_arg(s.place(std::string("\x01"
                                                              "A",
                                                              2))),
                                  8, 20});
  std::vector<uint8_t> inverted;
  for (uint8_t row : glyph('A'))
    inverted.push_back(static_cast<uint8_t>(~row));
  EXPECT_EQ(s.cell(1, 20), inverted);

  // An 8 x 8 image of 0xF0 rows at column 36 (from the current point (8, 20)):
  // its low half and the extra byte's zero bits keep the paint.
  const FarPtr image = s.host.place(std::vector<uint8_t>(8, 0xF0));
  s.host.call(draw_image_rel, {far_arg(image), 8, 1, 28, w(-12), 0, 0, 0});
  const std::vector<uint8_t> rows = s.host.machine().adapter.visible_rows();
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
