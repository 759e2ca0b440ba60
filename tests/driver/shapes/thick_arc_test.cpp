#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "driver/shapes/row_extent.h"
#include "support/host_fixture.h"

namespace egadrv::testing {
namespace {

struct Row {
  int y;
  RowExtent extent;
};

void expect_rows(HostFixture& s, const std::vector<Row>& want, int dx = 0, int dy = 0) {
  const auto rows = row_extents(s.rows());
  for (const Row& r : want) {
    RowExtent e = r.extent;
    if (e.first >= 0) e.first += dx, e.last += dx;
    EXPECT_EQ(rows[r.y + dy], e) << "row " << r.y;
  }
}

TEST(ThickArc, RightHalfRing) {
  HostFixture s;
  s.arc(100, 100, 100, 50, 100, 150, 20, 5);  // r = 20, R = 24
  expect_rows(s, {{75, {}},
                  {76, {101, 101, true}},
                  {78, {101, 110, true}},
                  {80, {101, 113, true}},
                  {100, {120, 124, true}},
                  {120, {101, 113, true}},
                  {124, {101, 101, true}},
                  {125, {}}});
  EXPECT_EQ(s.current(), std::make_pair(101, 124));  // the last row filled
  const auto rows = row_extents(s.rows());
  for (int y = 76; y <= 124; ++y)
    EXPECT_TRUE(rows[y].first >= 0 && rows[y].solid) << y;
}

TEST(ThickArc, ExchangedPointsGiveTheLeftHalf) {
  HostFixture s;
  s.arc(100, 100, 100, 150, 100, 50, 20, 5);
  expect_rows(s, {{76, {99, 99, true}}, {80, {87, 99, true}}, {100, {76, 80, true}}});
}

TEST(ThickArc, SectorRowsFromTheCornerPoints) {
  // Right side, R = 12; I1 = (6, 8), I2 = (8, -6), O1 = (7, 10), O2 = (10, -7).
  // The radial edge I2-O2 stops short of O2 (its quotient truncates toward
  // zero), so row -7 comes from the outer arc alone.
  HostFixture s;
  s.window(-50, -50, 589, 299);  // world (x, y) on device (x + 50, y + 50)
  s.arc(0, 0, 30, 40, 40, -30, 10, 3);
  expect_rows(s,
              {{-8, {}},
               {-7, {10, 10, true}},
               {-6, {8, 10, true}},
               {0, {10, 12, true}},
               {8, {6, 9, true}},
               {9, {7, 8, true}},
               {10, {7, 7, true}},
               {11, {}}},
              50, 50);
}

TEST(ThickArc, WidthsAreMadeOdd) {
  const struct { int width, outer; } cases[] = {{0, 30}, {1, 30}, {2, 32}, {3, 32}, {4, 34}};
  for (const auto& c : cases) {
    HostFixture s;
    s.arc(100, 100, 150, 60, 150, 140, 30, c.width);
    expect_rows(s, {{100, {130, 100 + c.outer, true}}});
  }
}

// A point on the centre is a ray along the x axis on the chosen side.
TEST(ThickArc, PointOnTheCentreActsAsAHorizontalRay) {
  HostFixture s;
  s.arc(100, 100, 100, 100, 100, 150, 10, 3);  // dx1 = dx2 = 0, dy1 < dy2: right
  expect_rows(s, {{99, {}}, {100, {110, 112, true}}, {112, {101, 101, true}}, {113, {}}});
}

TEST(ThickArc, NothingDrawnAndCurrentPointKept) {
  const struct {
    int cx, cy, x1, y1, x2, y2, r, width;
  } cases[] = {
      {100, 100, 150, 50, 50, 150, 20, 5},           // opposite sides
      {100, 100, 50, 50, 150, 150, 20, 5},           // opposite sides, the other way
      {100, 100, 150, 50, 150, 150, 0, 5},           // radius 0
      {100, 100, 150, 50, 150, 150, -3, 5},          // negative radius
      {100, 100, 150, 50, 150, 150, 20, -5},         // negative width
      {-100, 100, -50, 50, -50, 150, 20, 5},         // outer box left of the window
      {100, 100, 150, 50, 150, 150, 30000, 5000},    // outer radius past 32767
      {32000, 100, 32100, 50, 32100, 150, 1000, 1},  // box past 32767
  };
  for (const auto& c : cases) {
    HostFixture s;
    s.move(7, 8);
    s.arc(c.cx, c.cy, c.x1, c.y1, c.x2, c.y2, c.r, c.width);
    EXPECT_TRUE(s.lit().empty()) << c.cx << "," << c.cy << " r " << c.r << " w " << c.width;
    EXPECT_EQ(s.current(), std::make_pair(7, 8));
  }
}

TEST(ThickArc, NoWorkBufferNoSector) {
  HostFixture s;
  s.release_buffers();
  s.move(7, 8);
  s.arc(100, 100, 100, 50, 100, 150, 20, 5);
  EXPECT_TRUE(s.lit().empty());
  EXPECT_EQ(s.current(), std::make_pair(7, 8));
}

// The sector is cut at the window's rows and at the screen's bottom; rows
// of the window above the screen (a negative origin) are left out, however
// far up they reach.
TEST(ThickArc, RowsOffTheScreenAreLeftOut) {
  HostFixture s;
  s.window(0, 0, 639, 10000);
  s.origin(0, -5000);                             // world row 5000 is scan line 0
  s.arc(300, 5010, 300, 4000, 300, 6000, 40, 9);  // rows 4962..5058: scan lines 0..58
  const auto rows = row_extents(s.rows());
  EXPECT_EQ(rows[0], (RowExtent{339, 347, true}));  // world row 5000, y = -10
  EXPECT_EQ(rows[10], (RowExtent{340, 348, true}));
  EXPECT_EQ(rows[58], (RowExtent{301, 301, true}));
  EXPECT_EQ(rows[59].first, -1);

  HostFixture below;
  below.origin(0, 400);
  below.arc(100, 10, 100, 0, 100, 20, 5, 1);
  EXPECT_TRUE(below.lit().empty());
}

TEST(ThickArc, XorTwiceRestoresThePlanes) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> pos(0, 639), row(0, 349), radius(1, 150), width(0, 60);
  HostFixture s;
  for (int i = 0; i < 300; ++i) {
    const int x = pos(rng) / 8, y = row(rng);
    s.adapter().set_plane_byte(0, static_cast<uint16_t>(y * 80 + x), static_cast<uint8_t>(i));
    s.adapter().set_plane_byte(1, static_cast<uint16_t>(y * 80 + x), static_cast<uint8_t>(i));
  }
  s.xor_mode();
  const auto before = s.planes();
  for (int i = 0; i < 100; ++i) {
    const int cx = pos(rng), cy = row(rng), r = radius(rng), w = width(rng);
    const int a[4] = {pos(rng), row(rng), pos(rng), row(rng)};
    s.arc(cx, cy, a[0], a[1], a[2], a[3], r, w);
    s.arc(cx, cy, a[0], a[1], a[2], a[3], r, w);
    ASSERT_EQ(s.planes(), before) << cx << "," << cy << " r " << r;
  }
}

// At other divisors the sector keeps the size of the lines around it: each
// scan line spans the world rows that land on it, mapped down, and is
// drawn once.
TEST(ThickArcZoomed, SectorScalesWithTheLinesAroundIt) {
  std::mt19937 rng(19);
  std::uniform_int_distribution<int> px(160, 480), py(120, 230), radius(1, 80), width(0, 30);
  std::uniform_int_distribution<int> any(-300, 300);
  for (int z : {2, 3}) {
    HostFixture world, s;
    s.window(0, 0, 640 * z - 1, 350 * z - 1);
    s.zoom(z);
    for (int i = 0; i < 40; ++i) {
      const int cx = px(rng), cy = py(rng), r = radius(rng), w = width(rng);
      const int x1 = cx + any(rng), y1 = cy + any(rng), x2 = cx + any(rng), y2 = cy + any(rng);
      world.clear();
      world.arc(cx, cy, x1, y1, x2, y2, r, w);
      std::vector<RowExtent> want(350);
      const auto at1 = row_extents(world.rows());
      for (int y = 0; y < 350; ++y) {
        if (at1[y].first < 0) continue;
        RowExtent& e = want[y / z];
        e.first = e.first < 0 ? at1[y].first / z : std::min(e.first, at1[y].first / z);
        e.last = std::max(e.last, at1[y].last / z);
      }
      s.clear();
      s.or_mode();
      s.arc(cx, cy, x1, y1, x2, y2, r, w);
      ASSERT_EQ(row_extents(s.rows()), want) << z << ": " << cx << "," << cy << " r " << r;
      const auto or_planes = s.planes();
      s.clear();
      s.xor_mode();
      s.arc(cx, cy, x1, y1, x2, y2, r, w);
      ASSERT_EQ(s.planes(), or_planes);
    }
  }
}

}  // namespace
}  // namespace egadrv::testing
