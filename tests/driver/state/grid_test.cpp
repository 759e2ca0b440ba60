/*
 * Checks the host calls that draw a grid of dots over the clip window, with and without offsets.
 * The number of dots comes from world units, the distance between them from the spacing divided by
 * the zoom, and dots off the screen are dropped. The fixture writes the draw state directly and
 * calls the slot; the results are read from the lit pixels or from the trace of video memory
 * writes.
 */
#include "driver/state/grid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"

namespace egadrv {
namespace {

using Dots = std::vector<std::pair<int, int>>;

// Rows are the outer loop, to match the order of lit, so both lists must ascend.
Dots square(std::vector<int> xs, std::vector<int> ys) {
  Dots dots;
  for (int y : ys)
    for (int x : xs)
      dots.emplace_back(x, y);
  return dots;
}

class GridTest : public testing::HostFixture, public ::testing::Test {
 protected:
  GridTest() : HostFixture(testing::Start::loaded) {}

  // Bypasses the setters, so a zoom of 0 or an inverted window reaches the grid code as given, and
  // no zoom table is built.
  void state(int xmin, int ymin, int xmax, int ymax, int zoom, int origin_x, int origin_y) {
    DrawState& s = d().draw;
    s.clip_xmin = static_cast<int16_t>(xmin);
    s.clip_ymin = static_cast<int16_t>(ymin);
    s.clip_xmax = static_cast<int16_t>(xmax);
    s.clip_ymax = static_cast<int16_t>(ymax);
    s.zoom = static_cast<uint16_t>(zoom);
    s.origin_x = static_cast<int16_t>(origin_x);
    s.origin_y = static_cast<int16_t>(origin_y);
  }
};

struct GridCase {
  const char* what;
  int xmin, ymin, xmax, ymax, zoom, origin_x, origin_y;
  int spacing, ox, oy;  // ox = oy = 0 and no offset call when `plain`
  bool plain;
  Dots expected;
};

// An axis has (extent - offset) / spacing + 1 dots. At zoom 3 with spacing 30 and x offset 10 that
// is 90 / 30 + 1 = 4, starting at 5 + 10 / 3 = 8 and 30 / 3 = 10 pixels apart: 8, 18, 28, 38. The
// spacing is divided once and then added up, so 25 at zoom 2 puts the third dot at 24, not at 50 /
// 2 = 25. A spacing that is zero or negative as a signed word draws nothing.
TEST_F(GridTest, CountsStepsAndTheScreenEdges) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const std::vector<int> quarters = {0, 25, 50, 75, 100};
  const GridCase cases[] = {
      {"spacing 25 at zoom 1", 0, 0, 100, 100, 1, 0, 0, 25, 0, 0, true, square(quarters, quarters)},
      {"spacing 25 at zoom 2: 12 pixels apart", 0, 0, 100, 100, 2, 0, 0, 25, 0, 0, true,
       square({0, 12, 24, 36, 48}, {0, 12, 24, 36, 48})},
      {"spacing 30 from offsets (10, 10)", 0, 0, 100, 100, 1, 0, 0, 30, 10, 10, false,
       square({10, 40, 70, 100}, {10, 40, 70, 100})},
      {"offsets divided by the zoom", 0, 0, 100, 100, 3, 5, 7, 30, 10, 20, false,
       square({8, 18, 28, 38}, {13, 23, 33})},
      {"a grid from the origin (10, 20)", 0, 0, 50, 30, 1, 10, 20, 25, 0, 0, true,
       square({10, 35, 60}, {20, 45})},
      {"dots past the right and bottom edges are left out", 0, 0, 100, 100, 1, 600, 300, 25, 0, 0,
       true, square({600, 625}, {300, 325})},
      {"dots left of and above the screen are left out", 0, 0, 100, 100, 1, -30, -60, 25, 0, 0,
       true, square({20, 45, 70}, {15, 40})},
      {"a grid wholly off the screen", 0, 0, 100, 100, 1, 700, 0, 25, 0, 0, true, {}},
      {"window wider than 32767", -20000, 0, 20000, 100, 1, 0, 0, 25, 0, 0, true, {}},
      {"inverted window", 10, 0, 0, 100, 1, 0, 0, 5, 0, 0, true, {}},
      {"offset past the window", 0, 0, 100, 100, 1, 0, 0, 5, 101, 0, false, {}},
      {"spacing 0", 0, 0, 100, 100, 1, 0, 0, 0, 0, 0, true, {}},
      {"zoom 0", 0, 0, 100, 100, 0, 0, 0, 25, 0, 0, true, {}},
      {"spacing 0x8000", 0, 0, 100, 100, 1, 0, 0, 0x8000, 0, 0, true, {}},
      {"spacing -1", 0, 0, 100, 100, 1, 0, 0, 0xFFFF, 0, 0, true, {}},
      {"negative offset", 0, 0, 100, 100, 1, 0, 0, 25, -5, 0, false, {}},
      {"spacing below the zoom: one pixel", 0, 0, 9, 9, 2, 3, 4, 1, 0, 0, true, {{3, 4}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    state(c.xmin, c.ymin, c.xmax, c.ymax, c.zoom, c.origin_x, c.origin_y);
    if (c.plain)
      call(Slot::draw_grid, {c.spacing});
    else
      call(Slot::draw_grid_offset, {c.spacing, c.ox, c.oy});
    EXPECT_EQ(lit(), c.expected);
  }
}

// Spacing 1 at zoom 2 puts every dot on the first one's pixel: inverting it
// once per dot leaves it lit for an odd number of dots only.
TEST_F(GridTest, OnePixelInvertedOncePerDot) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  d().raster.raster_op = 0x18;
  struct {
    int size;  // window 0..size on both axes: (size + 1)^2 dots
    // 81 dots or 1 leave the pixel lit; 100 or 4 leave it dark.
    bool lit;
  } cases[] = {{9, false}, {8, true}, {0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    clear();
    state(0, 0, c.size, c.size, 2, 5, 5);
    call(Slot::draw_grid, {1});
    EXPECT_EQ(pixel(5, 5), c.lit);
  }
}

// 32768 x 32768 dots at spacing 1: the screen's 640 x 350 are drawn, each
// pixel once, and the call returns.
TEST_F(GridTest, HugeGridWritesEachScreenPixelOnce) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  state(0, 0, 32767, 32767, 1, 0, 0);
  // Inversion exposes repeats: a pixel written twice would end up dark.
  d().raster.raster_op = 0x18;
  pcmodel::Trace& trace = machine().trace;
  trace.set_enabled(true);
  call(Slot::draw_grid, {1});
  trace.set_enabled(false);
  size_t writes = 0;
  for (const pcmodel::TraceEvent& e : trace.events()) {
    if (e.kind == pcmodel::TraceEvent::Kind::vram_write) {
      ++writes;
      // 28000 is 80 bytes by 350 rows, so a write at or past it would fall below the visible
      // screen.
      ASSERT_LT(e.address, 28000);
    }
  }
  EXPECT_EQ(writes, 640u * 350u);
  // A lit pixel has been inverted an odd number of times. With the total equal to the number of
  // pixels, that leaves exactly one write for each.
  for (uint8_t byte : machine().adapter.visible_rows())
    ASSERT_EQ(byte, 0xFF);
}

}  // namespace
}  // namespace egadrv
