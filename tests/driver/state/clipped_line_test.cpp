/*
 * Checks which device segment solid and dashed lines pass to the raster layer after clipping to
 * the window and mapping by zoom and origin, and which pixels come out. The table-driven tests
 * hand each LineCase to check, which builds a fresh driver, lets clip_line set the state and call
 * the chosen segment routine, and compares the returned kind and ends. The remaining tests call
 * the line functions themselves and look at the lit pixels. Where a zoom other than 1 is used, its
 * table is acquired before set_zoom.
 */
#include "driver/state/clipped_line.h"

#include <gtest/gtest.h>

#include "driver/state/draw_state_ops.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;

// Clip window, zoom and origin of a case.
struct Setup {
  int16_t xmin, ymin, xmax, ymax;
  uint16_t zoom;
  int16_t origin_x, origin_y;
};

constexpr Setup plain{0, 0, 100, 100, 1, 0, 0};
// World (x, y) lands on device (x + 10, y + 10), so y = 7 comes out as row 17.
constexpr Setup moved{0, 0, 100, 100, 1, 10, 10};
// Mapping subtracts the window minimum, so world x = 50 lands on 50 + 100 = 150.
constexpr Setup centred{-100, -100, 100, 100, 1, 0, 0};
// Four world units share one device pixel: 40 maps to 10, and 3 to 0.
constexpr Setup zoom4{0, 0, 400, 400, 4, 0, 0};
constexpr Setup screen{0, 0, 639, 349, 1, 0, 0};
constexpr Setup inverted_x{10, 0, 0, 100, 1, 0, 0};
constexpr Setup inverted_y{0, 10, 100, 0, 1, 0, 0};

struct Ends {
  int16_t x1, y1, x2, y2;
};

// What reaches the raster layer: the kind, and the device ends in order.
struct Expected {
  DeviceLineKind kind;
  // b counts only for a drawn line; a point has just a, and a rejected line has neither.
  WordPoint a, b;
};

constexpr DeviceLineKind none = DeviceLineKind::none;
constexpr DeviceLineKind point = DeviceLineKind::point;
constexpr DeviceLineKind drawn = DeviceLineKind::line;

struct LineCase {
  const char* what;
  Setup setup;
  Ends ends;
  Expected expected;
};

enum class Path { solid, dashed };

DeviceLine clip_line(DriverFixture& f, const LineCase& c, Path path) {
  const Setup& s = c.setup;
  // Zoom 1 maps without a table, so only the other zooms acquire one.
  if (s.zoom != 1) {
    EXPECT_EQ(f.acquire(s.zoom), 0);
  }
  set_zoom(f.d, s.zoom);
  set_clip_window(f.d, s.xmin, s.ymin, s.xmax, s.ymax);
  set_origin(f.d, s.origin_x, s.origin_y);
  move_to(f.d, c.ends.x1, c.ends.y1);
  // The difference wraps to 16 bits: from -30000 to 30000 it is 60000, passed as -5536. Added to
  // the current point with the same wrap it gives 30000 again, so the true end can still be
  // recovered.
  const auto dx = static_cast<int16_t>(c.ends.x2 - c.ends.x1);
  const auto dy = static_cast<int16_t>(c.ends.y2 - c.ends.y1);
  return path == Path::solid ? solid_line_segment(f.d, dx, dy) : dashed_line_segment(f.d, dx, dy);
}

void check(const LineCase& c, Path path) {
  SCOPED_TRACE(c.what);
  DriverFixture f;
  const DeviceLine l = clip_line(f, c, path);
  const Expected& e = c.expected;
  EXPECT_EQ(l.kind, e.kind);
  if (e.kind != none) {
    EXPECT_EQ(l.a.x, e.a.x);
    EXPECT_EQ(l.a.y, e.a.y);
  }
  if (e.kind == drawn) {
    EXPECT_EQ(l.b.x, e.b.x);
    EXPECT_EQ(l.b.y, e.b.y);
  }
  // Drawn, clipped or rejected, the current point ends at the line's end.
  EXPECT_EQ(f.d.draw.current_x, c.ends.x2);
  EXPECT_EQ(f.d.draw.current_y, c.ends.y2);
}

// When only the end lies outside, the ends are exchanged and the cut is reckoned from the outer
// one. For (10, 0) to (-10, 7) that gives 7 - 7 x 10 / 20 = 7 - 3 = 4 at x = 0; reckoned from the
// start it would be 3. Once mapped, a vertical line runs top down and a horizontal one left to
// right, while a slanted one keeps the clipper's order. Direction is judged on the device ends:
// (3, 40) to (0, 0) at zoom 4 maps to (0, 10) to (0, 0), a vertical, and is turned round.
TEST(SolidLine, ClipsMapsAndOrdersAsTheRasterLineNeeds) {
  const LineCase cases[] = {
      {"start moved to (0, 3): 7 x 10 / 20 truncates",
       plain,
       {-10, 0, 10, 7},
       {drawn, {0, 3}, {10, 7}}},
      {"end outside: exchanged, moved to (0, 4), end first",
       plain,
       {10, 0, -10, 7},
       {drawn, {0, 4}, {10, 0}}},
      {"both ends outside, each cut", plain, {-50, -50, 150, 150}, {drawn, {100, 100}, {0, 0}}},
      {"vertical through the window, drawn top down",
       centred,
       {50, 500, 50, -500},
       {drawn, {150, 0}, {150, 200}}},
      {"horizontal right to left reaches the raster left to right",
       plain,
       {80, 5, 20, 5},
       {drawn, {20, 5}, {80, 5}}},
      {"horizontal clamped on both sides", moved, {200, 7, -200, 7}, {drawn, {10, 17}, {110, 17}}},
      {"slanted right to left inside keeps its order",
       plain,
       {80, 10, 20, 40},
       {drawn, {80, 10}, {20, 40}}},
      {"45 degrees right to left", plain, {30, 10, 10, 30}, {drawn, {30, 10}, {10, 30}}},
      {"slanted, mapped vertical at zoom 4: top down",
       zoom4,
       {3, 40, 0, 0},
       {drawn, {0, 0}, {0, 10}}},
      {"slanted, mapped horizontal at zoom 4: left to right",
       zoom4,
       {40, 3, 0, 0},
       {drawn, {0, 0}, {10, 0}}},
      {"length 3 within one 4 x 4 cell", zoom4, {4, 4, 7, 7}, {point, {1, 1}, {}}},
      {"horizontal length 3 within one cell", zoom4, {8, 5, 11, 5}, {point, {2, 1}, {}}},
      {"zero length inside", plain, {5, 6, 5, 6}, {point, {5, 6}, {}}},
      {"zero length outside", plain, {5, 101, 5, 101}, {none, {}, {}}},
      {"wholly outside, same side", plain, {-5, 10, -1, 90}, {none, {}, {}}},
      {"passing outside the corner", plain, {90, -20, 120, 10}, {none, {}, {}}},
      {"vertical left of the window", plain, {-1, 0, -1, 50}, {none, {}, {}}},
      {"vertical below the window", plain, {5, 101, 5, 200}, {none, {}, {}}},
      {"horizontal on the window's last row",
       plain,
       {-5, 100, 5, 100},
       {drawn, {0, 100}, {5, 100}}},
  };
  for (const LineCase& c : cases)
    check(c, Path::solid);
}

// Lines whose ends differ by more than 16 bits on an axis are cut where the
// exact line crosses the window; 16-bit differences would wrap.
TEST(SolidLine, LinesLongerThan16BitsAreCutWhereTheyReallyCross) {
  const LineCase slanted[] = {
      // y at x = 0: 60 x 30000 / 60000 = 30; at x = 639: 60 - 30 x 29361 / 30000 = 31 (truncated)
      {"-30000 to 30000 across the screen",
       screen,
       {-30000, 0, 30000, 60},
       {drawn, {639, 31}, {0, 30}}},
      // x at y = 0: 100 + 200 x 32768 / 65535 = 200; at y = 349: 300 - 100 x 32418 / 32767 = 202
      {"steep, from far above to far below",
       screen,
       {100, -32768, 300, 32767},
       {drawn, {202, 349}, {200, 0}}},
      {"long, missing the window", screen, {-30000, -100, 30000, -1}, {none, {}, {}}},
  };
  for (const LineCase& c : slanted) {
    check(c, Path::solid);
    check(c, Path::dashed);  // the same ends, in the same order
  }
  // Top down is the solid path's rule for vertical lines. The dashed path keeps whatever order
  // clipping leaves, so this expectation is stated for the solid path alone.
  check({"vertical from -30000 to 30000", screen, {7, -30000, 7, 30000}, {drawn, {7, 0}, {7, 349}}},
        Path::solid);
}

// A window whose minimum lies above its maximum holds no point, so no line
// over it draws anything, axis-parallel ones included.
TEST(SolidLine, NothingIsDrawnOverAnInvertedWindow) {
  // Clamping alone would not reject the first case: y = -5 raised to the minimum 10 and y = 20
  // lowered to the maximum 0 would still leave rows 0 to 10.
  const LineCase cases[] = {
      {"vertical spanning an inverted y range", inverted_y, {5, -5, 5, 20}, {none, {}, {}}},
      {"horizontal spanning an inverted x range", inverted_x, {-5, 5, 20, 5}, {none, {}, {}}},
      {"slanted", inverted_x, {-5, 5, 20, 50}, {none, {}, {}}},
      {"long and slanted", inverted_y, {-30000, -30000, 30000, 30000}, {none, {}, {}}},
  };
  for (const LineCase& c : cases) {
    check(c, Path::solid);
    check(c, Path::dashed);
  }
}

// Only the exchange made while clipping changes the order here. A line wholly inside keeps its
// direction, as (80, 5) to (20, 5) does, while (50, 90) to (50, -30) comes out starting at the cut
// end (50, 0), because its end was outside.
TEST(DashedLine, SameClippedSegmentButNeverReordered) {
  const LineCase cases[] = {
      {"end outside: exchanged", plain, {10, 0, -10, 7}, {drawn, {0, 4}, {10, 0}}},
      {"start outside: kept", plain, {-10, 0, 10, 7}, {drawn, {0, 3}, {10, 7}}},
      {"horizontal right to left, inside", plain, {80, 5, 20, 5}, {drawn, {80, 5}, {20, 5}}},
      {"vertical bottom up, end cut", plain, {50, 90, 50, -30}, {drawn, {50, 0}, {50, 90}}},
      {"within one cell", zoom4, {4, 4, 7, 7}, {point, {1, 1}, {}}},
  };
  for (const LineCase& c : cases)
    check(c, Path::dashed);
}

// The visible segment (0, 3) to (10, 7) spans 11 columns and 5 rows: one pixel per column, in runs
// of 2, 2, 3, 2 and 2.
TEST(SolidLine, DrawsTheClippedSegmentsPixels) {
  DriverFixture f;
  set_clip_window(f.d, 0, 0, 100, 100);
  line(f.d, -10, 0, 10, 7);
  EXPECT_EQ(f.picture(0, 0, 12, 9),
            "............\n"
            "............\n"
            "............\n"
            "##..........\n"
            "..##........\n"
            "....###.....\n"
            ".......##...\n"
            ".........##.\n"
            "............\n");
  EXPECT_EQ(f.d.draw.current_x, 10);
  EXPECT_EQ(f.d.draw.current_y, 7);
}

TEST(SolidLine, OnePixelForALineInOneCell) {
  DriverFixture f;
  // Without a table the lookup passes values unchanged, so 4 would not become 1.
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 4);
  set_clip_window(f.d, 0, 0, 400, 400);
  set_origin(f.d, 20, 30);
  // Both ends divide to cell (1, 1); adding the origin (20, 30) gives pixel (21, 31).
  line(f.d, 4, 4, 7, 6);
  EXPECT_EQ(f.lit(), (std::vector<std::pair<int, int>>{{21, 31}}));
}

TEST(SolidLine, RelativeLineOfLengthZero) {
  DriverFixture f;
  set_clip_window(f.d, 0, 0, 100, 100);
  move_to(f.d, 5, 5);
  line_rel(f.d, 0, 0);
  EXPECT_EQ(f.lit(), (std::vector<std::pair<int, int>>{{5, 5}}));
  move_to(f.d, 5, 200);
  line_rel(f.d, 0, 0);
  // The one pixel is still that of (5, 5): the second line lies below the window, adds nothing and
  // leaves the current point where it was.
  EXPECT_EQ(f.lit().size(), 1u);
  EXPECT_EQ(f.d.draw.current_y, 200);
}

// The dashes of a clipped line start at the visible segment, not at the
// world start point.
TEST(DashedLine, DashesStartAtTheVisibleSegment) {
  DriverFixture f;
  set_clip_window(f.d, 0, 0, 100, 100);
  // Two pixels on, two off, counted from x = 0. Counted from -3, column 0 would be dark.
  dashed_line(f.d, -3, 0, 12, 0);
  // The end is outside, so the ends are exchanged and the dashes again run from x = 0. Counted
  // from 12, column 1 would be dark.
  dashed_line(f.d, 12, 2, -3, 2);
  EXPECT_EQ(f.picture(0, 0, 14, 3),
            "##..##..##..#.\n"
            "..............\n"
            "##..##..##..#.\n");
}

TEST(Lines, LineRelStartsAtTheCurrentPointAndWraps) {
  DriverFixture f;
  set_clip_window(f.d, 0, 0, 100, 100);
  move_to(f.d, 32767, 5);
  line_rel(f.d, 2, 0);  // ends at -32767: the segment runs back across the window
  EXPECT_EQ(f.d.draw.current_x, -32767);
  // Columns 0 and 100 are the window's edges; a line of just two units from 32767 would reach
  // neither.
  EXPECT_TRUE(f.pixel(0, 5));
  EXPECT_TRUE(f.pixel(100, 5));
}

}  // namespace
}  // namespace egadrv
