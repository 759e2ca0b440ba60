#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "driver/cursor/arrow.h"
#include "driver/state/clipped_rect.h"
#include "support/host_fixture.h"

namespace egadrv::testing {
namespace {

void show(HostFixture& s, int visible, int x, int y) {
  s.call(Slot::show_cursor, {visible, x, y});
}
void style(HostFixture& s, int st, int size) {
  s.call(Slot::set_cursor_style, {st, size});
}

// The events traced since the last call, as text.
std::vector<std::string> take_trace(HostFixture& s) {
  const std::vector<std::string> lines = s.trace_lines();
  s.trace().clear();
  return lines;
}

// Random bits in the planes the driver draws in (0 and 1), over the visible
// picture and the save area. Planes 2 and 3 stay clear, as drawing in any
// colour keeps them once a colour is set: the arrow's mask clears all four
// planes and its save-under copies planes 0 and 1.
void scribble(HostFixture& s, unsigned seed) {
  std::mt19937 rng(seed);
  for (int p = 0; p < 2; ++p)
    for (uint16_t o = 0; o < 28040; ++o)
      s.adapter().set_plane_byte(p, o, static_cast<uint8_t>(rng()));
}

TEST(ArrowRows, ShiftedMaskAndImageAtFivePixels) {
  const uint8_t want[15][4] = {
      {0xF9, 0xFF, 0x04, 0x00}, {0xF8, 0xFF, 0x06, 0x00}, {0xF8, 0x7F, 0x07, 0x00},
      {0xF8, 0x3F, 0x07, 0x80}, {0xF8, 0x1F, 0x07, 0xC0}, {0xF8, 0x0F, 0x07, 0xE0},
      {0xF8, 0x07, 0x07, 0xF0}, {0xF8, 0x07, 0x07, 0x80}, {0xF8, 0x1F, 0x06, 0xC0},
      {0xF8, 0x1F, 0x04, 0xC0}, {0xFB, 0x0F, 0x00, 0x60}, {0xFF, 0x0F, 0x00, 0x60},
      {0xFF, 0x87, 0x00, 0x30}, {0xFF, 0x87, 0x00, 0x30}, {0xFF, 0x87, 0x00, 0x00}};
  HostFixture s;
  show(s, 1, 13, 20);
  const CursorState& c = s.d().cursor;
  EXPECT_EQ(c.cursor_drawn, 1);
  EXPECT_EQ(c.arrow_offset, 20 * 80 + 1);
  EXPECT_EQ(c.arrow_rows, 15);
  for (int r = 0; r < 15; ++r) {
    EXPECT_EQ(c.arrow_mask_rows[r][0], want[r][0]) << r;
    EXPECT_EQ(c.arrow_mask_rows[r][1], want[r][1]) << r;
    EXPECT_EQ(c.arrow_image_rows[r][0], want[r][2]) << r;
    EXPECT_EQ(c.arrow_image_rows[r][1], want[r][3]) << r;
  }
  // Unshifted: the right mask byte all ones, the right image byte empty.
  EXPECT_EQ(shifted_mask_row(0x3F, 0), 0x3FFF);
  EXPECT_EQ(shifted_image_row(0x80, 0), 0x8000);
  EXPECT_EQ(shifted_mask_row(0x3F, 7), 0xFE7F);
  EXPECT_EQ(shifted_image_row(0xFE, 7), 0x01FC);
}

// On a lit background: the arrow's set pixels, its cleared outline, and
// everything else unchanged.
TEST(Arrow, PictureOverALitBackground) {
  HostFixture s;
  fill_rect(s.d(), 0, 0, 639, 349);
  show(s, 1, 13, 20);
  EXPECT_EQ(s.picture(11, 19, 13, 17),
            "#############\n"
            "###.#########\n"
            "####.########\n"
            "#####.#######\n"
            "######.######\n"
            "#######.#####\n"
            "########.####\n"
            "#########.###\n"
            "######....###\n"
            "####.##.#####\n"
            "###..##.#####\n"
            "##.##.##.####\n"
            "#####.##.####\n"
            "######.##.###\n"
            "######.##.###\n"
            "######....###\n"
            "#############\n");
}

// Save through latch copies, clear under the mask, set the image, in that
// register order; the adapter is left in write mode 0, OR, Map Mask 3.
TEST(Arrow, RegisterAndMemoryOrder) {
  HostFixture s;
  s.start_trace();
  show(s, 1, 13, 20);  // offset 0x641 (odd): save area from 28001 = 0x6d61
  const auto t = take_trace(s);
  ASSERT_EQ(t.size(), 4u + 60 + 6 + 60 + 6 + 60);
  const std::vector<std::string> latch = {"out 3ce 05", "out 3cf 01", "out 3c4 02", "out 3c5 03"};
  EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 4), latch);
  EXPECT_EQ(t[4], "rd 641");
  EXPECT_EQ(t[5].substr(0, 7), "wr 6d61");
  EXPECT_EQ(t[6], "rd 642");
  EXPECT_EQ(t[7].substr(0, 7), "wr 6d62");
  EXPECT_EQ(t[8], "rd 691");
  EXPECT_EQ(t[63].substr(0, 7), "wr 6d7e");
  const std::vector<std::string> clear = {"out 3ce 05", "out 3cf 00", "out 3ce 03",
                                          "out 3cf 08", "out 3c4 02", "out 3c5 0f"};
  EXPECT_EQ(std::vector<std::string>(t.begin() + 64, t.begin() + 70), clear);
  EXPECT_EQ(t[70], "rd 641");
  EXPECT_EQ(t[71], "wr 641 f9");
  EXPECT_EQ(t[73], "wr 642 ff");
  const std::vector<std::string> set = {"out 3ce 05", "out 3cf 00", "out 3ce 03",
                                        "out 3cf 10", "out 3c4 02", "out 3c5 03"};
  EXPECT_EQ(std::vector<std::string>(t.begin() + 130, t.begin() + 136), set);
  EXPECT_EQ(t[136], "rd 641");
  EXPECT_EQ(t[137], "wr 641 04");
  EXPECT_EQ(t.back(), "wr aa2 00");  // row 14, right byte
  EXPECT_EQ(s.adapter().mode(), 0);
  EXPECT_EQ(s.adapter().function_select(), 0x10);
  EXPECT_EQ(s.adapter().map_mask(), 3);

  show(s, 0, 0, 0);
  const auto e = take_trace(s);
  ASSERT_EQ(e.size(), 4u + 60 + 4);
  EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 4), latch);
  EXPECT_EQ(e[4], "rd 6d61");
  EXPECT_EQ(e[5].substr(0, 6), "wr 641");
  EXPECT_EQ(e[63].substr(0, 6), "wr aa2");
  const std::vector<std::string> reset = {"out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 10"};
  EXPECT_EQ(std::vector<std::string>(e.end() - 4, e.end()), reset);
  EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
}

// Moving the arrow around and hiding it gives back every byte of the
// picture, in all four planes; at each step the screen is the background
// with exactly one arrow on it.
TEST(Arrow, RemovalRestoresTheScreenExactly) {
  HostFixture s, single;
  scribble(s, 5);
  const auto background = s.planes();
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> px(0, 639), py(0, 349);
  std::vector<std::pair<int, int>> points = {{632, 10}, {0, 0}, {632, 348}, {100, 334}, {5, 340}};
  for (int i = 0; i < 200; ++i)
    points.push_back({px(rng), py(rng)});
  for (auto [x, y] : points) {
    show(s, 1, x, y);
    show(single, 0, 0, 0);
    scribble(single, 5);
    show(single, 1, x, y);
    ASSERT_EQ(s.planes(), single.planes()) << x << "," << y;
  }
  show(s, 0, 0, 0);
  EXPECT_EQ(s.planes(), background);
}

TEST(Arrow, ScreenEdges) {
  const struct {
    int x, y;
    int rows;  // 0: not drawn
  } cases[] = {{632, 0, 15}, {633, 0, 0}, {639, 0, 0}, {0, 334, 15}, {0, 340, 9},
               {0, 348, 1},  {0, 349, 0}, {0, 500, 0}, {631, 347, 2}};
  for (const auto& c : cases) {
    HostFixture s;
    s.window(0, 0, 639, 1000);
    show(s, 1, c.x, c.y);
    EXPECT_EQ(s.d().cursor.cursor_drawn, c.rows > 0 ? 1 : 0) << c.x << "," << c.y;
    if (c.rows > 0) {
      EXPECT_EQ(s.d().cursor.arrow_rows, c.rows) << c.x << "," << c.y;
      EXPECT_TRUE(s.pixel(c.x, c.y));
    } else {
      EXPECT_TRUE(s.lit().empty());
    }
  }
}

TEST(Arrow, PlacedThroughTheWindowZoomAndOrigin) {
  HostFixture s;
  s.window(100, 50, 200, 150);
  show(s, 1, 99, 60);  // left of the window
  EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
  show(s, 1, 120, 49);  // above it
  EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
  show(s, 1, 300, 200);  // right of and below it, but on the screen
  EXPECT_EQ(s.d().cursor.cursor_drawn, 1);
  EXPECT_TRUE(s.pixel(200, 150));

  HostFixture z;
  z.window(0, 0, 1279, 699);
  z.zoom(2);
  z.origin(10, 5);
  show(z, 1, 101, 61);
  EXPECT_EQ(z.d().cursor.arrow_offset, (30 + 5) * 80 + (50 + 10) / 8);
  EXPECT_TRUE(z.pixel(60, 35));

  // With a negative origin the tip can fall left of or above the screen:
  // no arrow then.
  for (auto [ox, oy] : {std::pair{-5, 0}, {0, -5}}) {
    HostFixture n;
    n.origin(ox, oy);
    show(n, 1, 2, 2);
    EXPECT_EQ(n.d().cursor.cursor_drawn, 0) << ox << "," << oy;
    EXPECT_TRUE(n.lit().empty());
  }
}

TEST(Crosshair, TwoInvertedBarsAndTheirRemoval) {
  HostFixture s;
  style(s, 1, 10);
  show(s, 1, 100, 100);
  const auto lit = s.lit();
  EXPECT_EQ(lit.size(), 40u);
  for (int i = -10; i <= 10; ++i) {
    EXPECT_EQ(s.pixel(100, 100 + i), i != 0);
    EXPECT_EQ(s.pixel(100 + i, 100), i != 0);
  }
  show(s, 1, 300, 200);  // moves: the first is removed
  EXPECT_FALSE(s.pixel(100, 95));
  EXPECT_TRUE(s.pixel(300, 195));
  EXPECT_EQ(s.d().cursor.crosshair_x, 300);
  show(s, 0, 0, 0);
  EXPECT_TRUE(s.lit().empty());
  EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
}

TEST(Crosshair, ClippedAndZoomedLikeRectangles) {
  HostFixture s;
  s.window(0, 0, 1279, 699);
  s.zoom(2);
  style(s, 0x101, 10);  // any style other than 0 (low byte 1)
  show(s, 1, 4, 40);
  // Vertical bar: world rows 30..50 -> scan lines 15..25 at column 2;
  // horizontal bar: world columns -6..14, cut at 0 -> columns 0..7.
  EXPECT_TRUE(s.pixel(2, 15));
  EXPECT_TRUE(s.pixel(2, 25));
  EXPECT_FALSE(s.pixel(2, 26));
  EXPECT_TRUE(s.pixel(0, 20));
  EXPECT_TRUE(s.pixel(7, 20));
  EXPECT_FALSE(s.pixel(2, 20));  // inverted twice
}

TEST(Crosshair, ZeroAndNegativeSizesInvertNothingButCountAsDrawn) {
  for (int size : {0, -5}) {
    HostFixture s;
    scribble(s, 3);
    const auto before = s.planes();
    style(s, 1, size);
    show(s, 1, 100, 100);
    EXPECT_EQ(s.planes(), before) << size;
    EXPECT_EQ(s.d().cursor.cursor_drawn, 1) << size;
    show(s, 0, 0, 0);
    EXPECT_EQ(s.planes(), before) << size;
    EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
  }
}

TEST(CursorStyle, SwitchingRemovesTheCursorInItsOwnStyle) {
  HostFixture s;
  scribble(s, 4);
  const auto background = s.planes();
  show(s, 1, 50, 50);  // an arrow
  style(s, 1, 7);      // removed as an arrow
  EXPECT_EQ(s.planes(), background);
  EXPECT_EQ(s.d().cursor.cursor_drawn, 0);
  EXPECT_EQ(s.d().cursor.cursor_style, 1);
  EXPECT_EQ(s.d().cursor.crosshair_size, 7);
  show(s, 1, 60, 60);  // a crosshair
  EXPECT_NE(s.planes(), background);
  style(s, 0, 7);  // removed as a crosshair
  EXPECT_EQ(s.planes(), background);
  show(s, 0, 0, 0);  // nothing on the screen: nothing to do
  EXPECT_EQ(s.planes(), background);
}

}  // namespace
}  // namespace egadrv::testing
