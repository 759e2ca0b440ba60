/*
 * Checks filling, clearing and inverting of rectangles by the pixels or plane bytes left in the
 * modelled adapter. Corners are inclusive: they are cut to the clip window, mapped by zoom and
 * origin, and what falls off the screen is not drawn. The tests set the draw state through its own
 * functions, call a rectangle function and compare with the pixel list from box or with single
 * plane bytes.
 */
#include "driver/state/clipped_rect.h"

#include <gtest/gtest.h>

#include "driver/raster/adapter_setup.h"
#include "driver/state/draw_state_ops.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;
using Pixels = std::vector<std::pair<int, int>>;

// Lists the pixels row by row, the order lit returns them in, since the vectors are compared
// element by element. Reversed corners give an empty list.
Pixels box(int x1, int y1, int x2, int y2) {
  Pixels out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      out.emplace_back(x, y);
  return out;
}

struct RectCase {
  const char* what;
  int16_t xmin, ymin, xmax, ymax;  // clip window
  uint16_t zoom;
  int16_t x1, y1, x2, y2;
  Pixels expected;
};

// Each corner is divided on its own after the window minimum is taken off. With a minimum of -2
// and zoom 4, y = 0 gives 2 / 4 = 0 and y = 5 gives 7 / 4 = 1, hence two rows.
TEST(FillRect, ClipsTheRectangleAndMapsItsCorners) {
  const RectCase cases[] = {
      {"one pixel", 0, 0, 100, 100, 1, 10, 10, 10, 10, {{10, 10}}},
      {"x1 > x2", 0, 0, 100, 100, 1, 20, 5, 10, 8, {}},
      {"y1 > y2", 0, 0, 100, 100, 1, 10, 8, 20, 5, {}},
      {"over the window's corner: cut to the overlap", 0, 0, 100, 100, 1, -10, -10, 5, 3,
       box(0, 0, 5, 3)},
      {"touching the left edge: a one-column strip", 0, 0, 100, 100, 1, -10, 10, 0, 13,
       box(0, 10, 0, 13)},
      {"touching the bottom edge: a one-row strip", 0, 0, 100, 100, 1, 3, 100, 6, 200,
       box(3, 100, 6, 100)},
      {"right of the window", 0, 0, 100, 100, 1, 101, 0, 200, 10, {}},
      {"above the window", 0, 0, 100, 100, 1, 0, -20, 10, -1, {}},
      {"zoom 4, within one cell", 0, 0, 400, 400, 4, 0, 0, 3, 3, {{0, 0}}},
      {"zoom 4, over two cells each way", 0, 0, 400, 400, 4, 0, 0, 4, 4, box(0, 0, 1, 1)},
      {"zoom 4, window minimum off the cell grid", -2, -2, 400, 400, 4, 0, 0, 1, 5,
       box(0, 0, 0, 1)},
      {"inverted x window: clamped corners reversed", 10, 0, 0, 100, 1, -5, 5, 20, 8, {}},
      {"inverted y window", 0, 10, 100, 0, 1, 5, -5, 8, 20, {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    DriverFixture f;
    if (c.zoom != 1) {
      ASSERT_EQ(f.acquire(c.zoom), 0);
    }
    set_zoom(f.d, c.zoom);
    set_color(f.d, 1);
    set_clip_window(f.d, c.xmin, c.ymin, c.xmax, c.ymax);
    // A marker: filling must leave the current point alone.
    move_to(f.d, 33, 44);
    fill_rect(f.d, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(f.lit(), c.expected);
    EXPECT_EQ(f.d.draw.current_x, 33);
    EXPECT_EQ(f.d.draw.current_y, 44);
  }
}

// The mapped corners go to the raster layer as they are: a rectangle
// reaching past the screen is drawn up to the screen's edges.
TEST(FillRect, MappedCornersOffTheScreen) {
  DriverFixture f;
  set_color(f.d, 1);
  set_clip_window(f.d, -32768, -32768, 32767, 32767);
  set_origin(f.d, -100, -100);
  // Less the window minimum, x runs from 98 to 101 and y from 98 to 100. The origin of -100 turns
  // that into -2 to 1 and -2 to 0, of which columns 0 and 1 of row 0 are on the screen.
  fill_rect(f.d, -32768 + 98, -32768 + 98, -32768 + 101, -32768 + 100);
  EXPECT_EQ(f.lit(), box(0, 0, 1, 0));
  DriverFixture g;
  set_color(g.d, 1);
  set_clip_window(g.d, 0, 0, 32767, 32767);
  set_origin(g.d, 630, 345);
  // 32767 + 630 stops at 32767 instead of wrapping to a negative column, so the box reaches the
  // right and bottom edges.
  fill_rect(g.d, 5, 2, 32767, 32767);
  EXPECT_EQ(g.lit(), box(635, 347, 639, 349));
}

TEST(ClearRect, ClearsAllFourPlanesWhateverColourAndRasterOp) {
  DriverFixture f;
  for (uint16_t o = 0; o < 28000; ++o)
    for (int p = 0; p < 4; ++p)
      f.machine().adapter.set_plane_byte(p, o, 0xFF);
  // Colour 0 gives plane mask 0, under which a fill writes nothing; clearing must not depend on
  // it.
  set_color(f.d, 0);
  set_xor_mode(f.d);
  set_clip_window(f.d, 0, 0, 639, 349);
  clear_rect(f.d, 3, 5, 12, 6);
  for (uint16_t row : {5, 6})
    for (int p = 0; p < 4; ++p) {
      // Columns 3 to 12 are cleared: byte 0 keeps pixels 0 to 2 (0xE0), byte 1 keeps 13 to 15
      // (0x07).
      EXPECT_EQ(f.machine().adapter.plane_byte(p, static_cast<uint16_t>(80 * row)), 0xE0);
      EXPECT_EQ(f.machine().adapter.plane_byte(p, static_cast<uint16_t>(80 * row + 1)), 0x07);
    }
  EXPECT_EQ(f.machine().adapter.plane_byte(0, 80 * 4), 0xFF);
  EXPECT_EQ(f.machine().adapter.plane_byte(0, 80 * 7), 0xFF);
}

TEST(InvertRect, TwiceRestoresTheScreen) {
  DriverFixture f;
  set_color(f.d, 0);
  set_clip_window(f.d, -50, -50, 50, 50);
  set_origin(f.d, 100, 100);
  fill_rect(f.d, -10, -10, 10, 10);  // colour 0: nothing
  EXPECT_TRUE(f.lit().empty());
  // Inverts even in colour 0. x = -60 is cut to -50 and maps to 0 + 100 = 100; x = 0 maps to 50 +
  // 100 = 150.
  invert_rect(f.d, -60, -3, 0, 3);
  EXPECT_EQ(f.lit(), box(100, 147, 150, 153));
  invert_rect(f.d, -60, -3, 0, 3);
  EXPECT_TRUE(f.lit().empty());
}

}  // namespace
}  // namespace egadrv
