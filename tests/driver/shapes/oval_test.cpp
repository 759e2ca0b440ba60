#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/shapes/row_extent.h"
#include "driver/shapes/span_table.h"
#include "driver/state/clipped_line.h"
#include "driver/state/mapping.h"
#include "driver/state/zoom_table.h"
#include "support/host_fixture.h"

namespace egadrv::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

Points lit_set(HostFixture& s) {
  const auto v = s.lit();
  return Points(v.begin(), v.end());
}

Points mirrored(const std::vector<std::pair<int, int>>& octant, int cx, int cy) {
  Points out;
  for (auto [a, b] : octant)
    for (int sa : {-1, 1})
      for (int sb : {-1, 1}) {
        out.insert({cx + sa * a, cy + sb * b});
        out.insert({cx + sb * b, cy + sa * a});
      }
  return out;
}

TEST(OvalOutline, FirstOctantPositionsOfSmallCircles) {
  const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> cases = {
      {1, {{0, 1}}},
      {2, {{0, 2}, {1, 2}}},
      {3, {{0, 3}, {1, 3}, {2, 2}}},
      {4, {{0, 4}, {1, 4}, {2, 3}, {3, 3}}},
      {5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}},
      {6, {{0, 6}, {1, 6}, {2, 6}, {3, 5}, {4, 4}}},
      {10, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}}},
  };
  for (const auto& [r, octant] : cases) {
    HostFixture s;
    s.oval(100, 100, r, r, 0);
    EXPECT_EQ(lit_set(s), mirrored(octant, 100, 100)) << "radius " << r;
    EXPECT_EQ(s.current(), std::make_pair(100, 100));
  }
}

// Points that coincide are plotted as often as the table of eight has them:
// 24 plots for radius 3, and in XOR every point plotted twice disappears.
TEST(OvalOutline, DuplicatePointsArePlottedAgain) {
  HostFixture s;
  s.start_trace();
  s.oval(100, 100, 3, 3, 0);
  EXPECT_EQ(s.trace_count(pcmodel::TraceEvent::Kind::vram_write), 24u);

  HostFixture x;
  x.xor_mode();
  x.oval(3, 3, 3, 3, 0);
  EXPECT_EQ(x.picture(0, 0, 7, 7),
            "..#.#..\n"
            ".......\n"
            "#.....#\n"
            ".......\n"
            "#.....#\n"
            ".......\n"
            "..#.#..\n");
  HostFixture one;
  one.xor_mode();
  one.oval(3, 3, 1, 1, 0);
  EXPECT_TRUE(one.lit().empty());
}

TEST(OvalOutline, HorizontalObroundSidesAndHalfCircles) {
  HostFixture s;
  s.oval(100, 100, 30, 10, 0);
  Points want;
  for (int x = 80; x <= 120; ++x)
    want.insert({x, 90}), want.insert({x, 110});
  for (auto [x, y] :
       mirrored({{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}}, 0, 0)) {
    if (x >= 0) want.insert({120 + x, 100 + y});
    if (x <= 0) want.insert({80 + x, 100 + y});
  }
  const Points got = lit_set(s);
  EXPECT_EQ(got, want);
  EXPECT_EQ(got.begin()->first, 70);
  EXPECT_EQ(got.rbegin()->first, 130);
  EXPECT_EQ(s.current(), std::make_pair(100, 100));

  // In XOR the ends of the long axis (plotted twice) and the ends of the
  // straight sides (drawn by the sides and again by the stepper) vanish.
  HostFixture x;
  x.xor_mode();
  x.oval(100, 100, 30, 10, 0);
  for (auto [px, py] : {std::pair{70, 100}, {130, 100}, {80, 90}, {120, 90}, {80, 110}, {120, 110}})
    EXPECT_FALSE(x.pixel(px, py)) << px << "," << py;
  EXPECT_TRUE(x.pixel(100, 90));
  EXPECT_TRUE(x.pixel(79, 90));
}

TEST(OvalOutline, VerticalObroundIsTheHorizontalOneTurned) {
  HostFixture h, v;
  h.oval(100, 100, 25, 8, 0);
  v.oval(100, 100, 8, 25, 0);
  Points turned;
  for (auto [x, y] : lit_set(h))
    turned.insert({100 + (y - 100), 100 + (x - 100)});
  EXPECT_EQ(lit_set(v), turned);
}

TEST(OvalFilled, RadiusOneIsAPlus) {
  HostFixture s;
  s.oval(5, 5, 1, 1, 1);
  EXPECT_EQ(s.picture(3, 3, 5, 5),
            ".....\n"
            "..#..\n"
            ".###.\n"
            "..#..\n"
            ".....\n");
}

// The world rows of a disc in the stepper's order, each as (row, half-width):
// below the centre, then above it.
std::vector<std::pair<int, int>> disc_rows(int y, int r) {
  std::vector<std::pair<int, int>> rows;
  auto pair = [&](int half, int t) {
    rows.push_back({y + t, half});
    rows.push_back({y - t, half});
  };
  int a = 0, b = r, decision = 1 - r, step_e = 1, step_se = 1 - 2 * r;
  for (;;) {
    pair(b, a);
    step_e += 2;
    if (decision < 0) {
      step_se += 2;
      decision += step_e;
    } else {
      step_se += 4;
      decision += step_se;
      pair(a, b);
      --b;
    }
    ++a;
    if (a < b) continue;
    if (a == b) pair(b, a);
    break;
  }
  return rows;
}

// The rows of a disc in the stepper's order, each through `line`.
void disc_by_lines(HostFixture& s, int x, int y, int r) {
  for (const auto& [row, half] : disc_rows(y, r))
    line(s.d(), static_cast<int16_t>(x - half), static_cast<int16_t>(row),
         static_cast<int16_t>(x + half), static_cast<int16_t>(row));
}

// A disc in the window and on the screen goes straight to its scan lines;
// it, and one the window or the screen cuts, makes exactly the accesses and
// leaves the current point of its rows drawn through `line`.
TEST(OvalFilled, RowsMakeTheAccessesOfTheirLines) {
  const struct {
    int xmin, ymin, xmax, ymax, origin_x, origin_y, x, y, r;
  } cases[] = {
      {0, 0, 639, 349, 0, 0, 100, 100, 1},        {0, 0, 639, 349, 0, 0, 101, 57, 2},
      {0, 0, 639, 349, 0, 0, 323, 170, 7},        {0, 0, 639, 349, 0, 0, 60, 60, 60},
      {0, 0, 639, 349, 0, 0, 20, 329, 20},         // touching the screen's left and bottom
      {0, 0, 639, 349, 0, 0, 630, 200, 20},        // across the screen's right edge
      {-100, -100, 539, 249, 0, 0, -60, -70, 25},  // world (0, 0) on device (100, 100)
      {50, 40, 300, 200, 10, 20, 80, 70, 30},      // touching the window's left and top
      {50, 40, 300, 200, 10, 20, 290, 150, 15},    // across the window's right edge
      {0, 0, 639, 2000, 0, -200, 300, 190, 20},    // across the screen's top
      {0, 0, 639, 349, 0, 0, 320, 175, 16383},     // far beyond every edge
  };
  for (const auto& c : cases) {
    HostFixture disc, rows;
    for (HostFixture* s : {&disc, &rows}) {
      s->window(c.xmin, c.ymin, c.xmax, c.ymax);
      s->origin(c.origin_x, c.origin_y);
      s->start_trace();
    }
    disc.oval(c.x, c.y, c.r, c.r, 1);
    disc_by_lines(rows, c.x, c.y, c.r);
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " r " << c.r);
    EXPECT_EQ(disc.trace_lines(), rows.trace_lines());
    EXPECT_EQ(disc.current(), rows.current());
  }
}

TEST(OvalFilled, CurrentPointIsTheRightEndOfTheLastUpperRow) {
  HostFixture s;
  s.oval(100, 100, 3, 3, 1);  // last pair drawn: s = t = 2
  EXPECT_EQ(s.current(), std::make_pair(102, 98));
  s.oval(200, 100, 10, 10, 1);  // last position (7, 7)
  EXPECT_EQ(s.current(), std::make_pair(207, 93));
}

// The centre row is drawn twice and so vanishes in XOR; every other row
// once.
TEST(OvalFilled, CentreRowCancelsInXor) {
  HostFixture s;
  s.xor_mode();
  s.oval(50, 50, 6, 6, 1);
  const auto rows = row_extents(s.rows());
  EXPECT_EQ(rows[50].first, -1);
  for (int y = 44; y <= 56; ++y)
    if (y != 50) {
      EXPECT_TRUE(rows[y].first >= 0 && rows[y].solid) << y;
    }
}

// At divisor 1 a filled circle is its outline filled: the same rows, each
// reaching exactly the outermost outline points on it (for circles that the
// window does not cut at the side, where the rows reach the window's edge).
TEST(OvalFilled, DiscCoversExactlyTheOutlineRowsAndExtents) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> radius(1, 120), cy(-50, 400);
  HostFixture s;
  for (int i = 0; i < 120; ++i) {
    const int r = radius(rng), y = cy(rng);
    const int x = std::uniform_int_distribution<int>(r, 639 - r)(rng);
    s.clear();
    s.oval(x, y, r, r, 0);
    const auto outline = row_extents(s.rows());
    s.clear();
    s.oval(x, y, r, r, 1);
    const auto disc = row_extents(s.rows());
    for (int row = 0; row < 350; ++row) {
      ASSERT_EQ(disc[row].first, outline[row].first) << "r " << r << " at " << x << "," << y;
      ASSERT_EQ(disc[row].last, outline[row].last) << "r " << r << " at " << x << "," << y;
      ASSERT_TRUE(disc[row].solid);
    }
  }
}

TEST(OvalFilled, ObroundsAreRoundEndedTracks) {
  const struct {
    int rx, ry, x1, y1, x2, y2, width;
  } cases[] = {{10, 30, 100, 80, 100, 120, 21},
               {30, 10, 80, 100, 120, 100, 21},
               {5, 1, 96, 100, 104, 100, 3},
               {1, 7, 100, 94, 100, 106, 3}};
  for (const auto& c : cases) {
    HostFixture o, t;
    o.oval(100, 100, c.rx, c.ry, 1);
    t.track(c.x1, c.y1, c.x2, c.y2, c.width, 2);
    EXPECT_EQ(o.planes(), t.planes()) << c.rx << "x" << c.ry;
    EXPECT_EQ(o.current(), std::make_pair(c.x2, c.y2));
  }
  // Radius 1 gets no caps: the ends stop at the half-circle centres.
  HostFixture s;
  s.oval(100, 100, 5, 1, 1);
  EXPECT_EQ(s.picture(94, 98, 13, 5),
            ".............\n"
            "..#########..\n"
            "..#########..\n"
            "..#########..\n"
            ".............\n");
}

TEST(Oval, NothingDrawnButTheCurrentPointMoves) {
  const struct {
    int x, y, rx, ry;
  } cases[] = {{100, 100, 0, 5},     {100, 100, 5, 0},         {100, 100, -5, -5},
               {100, 100, -3, 4},    {100, 100, 16384, 16384}, {0, 0, 16384, 20000},
               {32760, 100, 10, 10}, {100, -32760, 10, 10},    {-200, 100, 50, 50},
               {100, 500, 50, 50}};
  for (const auto& c : cases) {
    for (int filled : {0, 1}) {
      HostFixture s;
      s.move(1, 2);
      s.oval(c.x, c.y, c.rx, c.ry, filled);
      EXPECT_TRUE(s.lit().empty()) << c.x << "," << c.y << " " << c.rx << "x" << c.ry;
      EXPECT_EQ(s.current(), std::make_pair(c.x, c.y));
    }
  }
}

// Only the smaller radius is bounded: a long thin obround is drawn.
TEST(Oval, LongObroundsAreDrawn) {
  HostFixture s, t;
  s.oval(0, 100, 20000, 5, 1);
  t.track(-19995, 100, 19995, 100, 11, 2);
  EXPECT_EQ(s.planes(), t.planes());
  EXPECT_EQ(row_extents(s.rows())[95], (RowExtent{0, 639, true}));
  EXPECT_EQ(row_extents(s.rows())[105], (RowExtent{0, 639, true}));
  EXPECT_EQ(row_extents(s.rows())[106].first, -1);
  s.clear();
  s.oval(300, 0, 3, 30000, 0);  // vertical sides through the whole window
  EXPECT_TRUE(s.pixel(303, 349));
  EXPECT_TRUE(s.pixel(297, 0));
}

TEST(Oval, BoxTouchingTheWindowEdgeIsDrawn) {
  HostFixture s;
  s.window(100, 0, 639, 349);
  s.oval(90, 50, 10, 10, 0);
  // World column 100 is device column 0: the seven outline points with b = 10.
  EXPECT_EQ(lit_set(s), (Points{{0, 47}, {0, 48}, {0, 49}, {0, 50}, {0, 51}, {0, 52}, {0, 53}}));
}

TEST(Oval, RelativeCentreAndLowByteFlag) {
  HostFixture a, b;
  a.move(90, 95);
  a.call(Slot::oval_rel, {10, 5, 7, 7, 0x100});  // flag 0x100: low byte 0, outline
  b.oval(100, 100, 7, 7, 0);
  EXPECT_EQ(a.planes(), b.planes());
  EXPECT_EQ(a.current(), std::make_pair(100, 100));
}

// At other divisors a filled circle keeps the outline's size: each scan
// line reaches the outline circle's outermost pixels on it, and is drawn
// once, so XOR gives the same picture as OR.
TEST(OvalZoomed, DiscScalesWithItsOutline) {
  for (int z : {2, 3, 5}) {
    HostFixture s;
    s.window(0, 0, 640 * z - 1, 350 * z - 1);
    s.zoom(z);
    std::mt19937 rng(z);
    std::uniform_int_distribution<int> radius(1, 60 * z), cy(0, 350 * z);
    for (int i = 0; i < 30; ++i) {
      const int r = radius(rng), y = cy(rng);
      const int x = std::uniform_int_distribution<int>(r, 640 * z - 1 - r)(rng);
      s.clear();
      s.or_mode();
      s.oval(x, y, r, r, 0);
      const auto outline = row_extents(s.rows());
      s.clear();
      s.oval(x, y, r, r, 1);
      const auto disc = row_extents(s.rows());
      const auto or_planes = s.planes();
      for (int row = 0; row < 350; ++row) {
        ASSERT_EQ(disc[row].first, outline[row].first) << z << ": r " << r << " row " << row;
        ASSERT_EQ(disc[row].last, outline[row].last) << z << ": r " << r << " row " << row;
        ASSERT_TRUE(disc[row].solid);
      }
      s.clear();
      s.xor_mode();
      s.oval(x, y, r, r, 1);
      ASSERT_EQ(s.planes(), or_planes) << z << ": r " << r;
    }
  }
}

// At other divisors a filled disc collects its rows by scan line in the
// WorkBuffer and then draws each scan line once. Worked out here from the
// mapping alone: each row of the window goes to the entry of the scan line
// map_y gives it, the first to reach an empty entry is the world row it
// keeps, and each entry is then drawn through `line` on that row. The disc
// leaves the same entries, makes exactly those accesses and leaves the same
// current point, inside and across the window's and the screen's edges, with
// odd origins, and with a window wider than the zoom table's columns.
TEST(OvalZoomed, ScanLinesMakeTheAccessesOfTheirLines) {
  const struct {
    int zoom, xmin, ymin, xmax, ymax, origin_x, origin_y, x, y, r;
  } cases[] = {
      {2, 0, 0, 1279, 699, 0, 0, 640, 350, 120},           // inside
      {2, 0, 0, 1279, 699, 0, 0, 40, 40, 40},              // touching the window's left and top
      {2, 0, 0, 1279, 699, 0, 0, 1250, 680, 61},           // across its right and bottom
      {3, -37, 11, 1500, 900, 13, 7, 100, 60, 77},         // odd window and origin
      {3, -37, 11, 1500, 900, 13, 7, -30, 800, 55},        // across the window's left
      {4, 5, -300, 2400, 1500, -21, -40, 900, -100, 150},  // rows above the screen
      {2, 0, 0, 1279, 2000, 0, 3, 700, 690, 50},           // across the screen's bottom
      {2, -400, 0, 1279, 699, -201, 0, -300, 300, 90},     // across the screen's left
      {2, 0, 0, 1279, 700, 0, -1, 690, 680,
       30},  // the window's last row alone on the last scan line
      {3, -37, 11, 1500, 900, 13, 7, 1480, 400, 60},  // across the window's right, on the screen
      {2, 0, 0, 1500, 699, -200, 0, 1190, 300, 90},   // reaching the zoom table's last column
      {2, 0, 0, 1500, 699, -200, 0, 1450, 300, 90},   // beyond it, across the window's right
      {3, 0, 0, 1919, 1049, 0, 0, 960, 525, 4000},    // far beyond every edge
      {2, 0, 0, 1279, 699, 0, 0, 639, 349, 1},        // radius one
  };
  for (const auto& c : cases) {
    HostFixture disc, rows;
    for (HostFixture* s : {&disc, &rows}) {
      s->window(c.xmin, c.ymin, c.xmax, c.ymax);
      s->origin(c.origin_x, c.origin_y);
      s->zoom(c.zoom);
      s->move(3, 4);
      s->start_trace();
    }
    SCOPED_TRACE(::testing::Message()
                 << "zoom " << c.zoom << " " << c.x << "," << c.y << " r " << c.r);
    disc.oval(c.x, c.y, c.r, c.r, 1);

    Drawing& d = rows.d();
    const SpanTable t = span_table(rows.d(), rows.d().screen.work_buffer);
    ASSERT_TRUE(t.device_rows);
    std::vector<std::pair<int, int>> extent(t.row_count, {1, 0});
    std::vector<int> world_row(t.row_count, 0);
    for (auto [row, half] : disc_rows(c.y, c.r)) {
      if (row < c.ymin || row > c.ymax) continue;
      const int j = map_y(d, static_cast<int16_t>(row)) - t.first_scan_row;
      if (j < 0 || j >= t.row_count) continue;
      auto& [left, right] = extent[j];
      if (left > right) {
        extent[j] = {c.x - half, c.x + half};
        world_row[j] = row;
      } else {
        left = std::min(left, c.x - half);
        right = std::max(right, c.x + half);
      }
    }
    for (int j = 0; j < t.row_count; ++j) {
      const auto [left, right] = extent[j];
      if (left <= right && left <= c.xmax && right >= c.xmin)
        line(d, static_cast<int16_t>(left), static_cast<int16_t>(world_row[j]),
             static_cast<int16_t>(right), static_cast<int16_t>(world_row[j]));
    }

    EXPECT_EQ(disc.trace_lines(), rows.trace_lines());
    EXPECT_EQ(disc.current(), rows.current());
    const uint16_t work = disc.d().screen.work_buffer.segment;
    for (int j = 0; j < t.row_count; ++j) {
      const auto [left, right] = extent[j];
      const auto word = [&](int at) {
        return static_cast<int16_t>(disc.memory().read16(work, static_cast<uint16_t>(at)));
      };
      if (left > right) {
        ASSERT_GT(word(4 * j), word(4 * j + 2)) << "entry " << j;
        continue;
      }
      ASSERT_EQ(word(4 * j), left) << "entry " << j;
      ASSERT_EQ(word(4 * j + 2), right) << "entry " << j;
      ASSERT_EQ(word(span_world_rows_base + 2 * j), world_row[j]) << "entry " << j;
    }
  }
}

// A zoom table without a WorkBuffer: DOS had room for the one and not for
// the other. A zoomed disc is then drawn one world row per scan line, with
// the same picture as through the span table, in OR and in XOR.
TEST(OvalZoomed, WithoutWorkBufferEachScanLineIsDrawnOnce) {
  HostFixture a, b;
  b.release_buffers();
  b.leave_free(static_cast<uint16_t>(zoom_table_paragraphs(3) + 0x200));
  ASSERT_EQ(b.acquire_buffers(3), 8);
  ASSERT_NE(b.d().draw.zoom_table, 0);
  ASSERT_EQ(b.d().screen.work_buffer.segment, 0);
  for (HostFixture* s : {&a, &b}) {
    s->window(0, 0, 1919, 1049);
    s->zoom(3);
  }
  for (const auto& [x, y, r] : {std::tuple{600, 500, 200}, {601, 4, 7}, {-10, 1040, 30}}) {
    for (HostFixture* s : {&a, &b}) {
      s->clear();
      s->or_mode();
      s->oval(x, y, r, r, 1);
    }
    const auto or_planes = a.planes();
    ASSERT_EQ(b.planes(), or_planes) << x << "," << y << " r " << r;
    b.clear();
    b.xor_mode();
    b.oval(x, y, r, r, 1);
    ASSERT_EQ(b.planes(), or_planes) << x << "," << y << " r " << r;
  }
}

}  // namespace
}  // namespace egadrv::testing
