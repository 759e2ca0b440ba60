/*
 * Checks the integer arithmetic behind circles and tracks by calling the functions with plain
 * numbers; no driver, screen or memory is set up. Small tables pin down exact results, and sweeps
 * test a rounding rule as an inequality instead of against a second square root. The circle test
 * ties the row-by-row stepping of CircleRows to round_sqrt. The track tests go from the length of
 * a slanted track and its diagonal offset to the corners that track_geometry builds, and end with
 * the tracks it has to refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "driver/shapes/thick_arc.h"
#include "driver/shapes/track.h"

namespace egadrv {
namespace {

// The root changes from g to g + 1 at n = g(g + 1), so 5 gives 2 while 6 = 2 * 3 gives 3, and
// 1073709056 = 32767 * 32768 is the first n to give 32768. Zero gives 1, not 0.
TEST(RoundSqrt, WorkedValues) {
  const struct {
    uint32_t n, root;
  } cases[] = {{0, 1},
               {1, 1},
               {2, 2},
               {5, 2},
               {6, 3},
               {12, 4},
               {30, 6},
               {100, 10},
               {63, 8},
               {64, 8},
               {1023, 32},
               {1024, 32},
               {16383, 128},
               {16384, 128},
               {65535, 256},
               {65536, 256},
               {1073709055, 32767},
               {1073709056, 32768}};
  for (const auto& c : cases)
    EXPECT_EQ(round_sqrt(c.n), c.root) << c.n;
}

// g(g - 1) <= N < g(g + 1) over the whole domain, including the starting
// value thresholds, and up to the squares of the longest 16-bit ray vectors.
TEST(RoundSqrt, RootRoundedToNearestAcrossTheDomain) {
  // g is held in 64 bits so that the products cannot wrap near the top of the range. A failing
  // ASSERT_GE leaves only this lambda, so the sweep goes on with the next n.
  auto check = [](uint32_t n) {
    const uint64_t g = round_sqrt(n);
    ASSERT_GE(g, 1u);
    EXPECT_LE(g * (g - 1), n) << n;
    EXPECT_LT(n, g * (g + 1)) << n;
  };
  for (uint32_t n = 0; n < 70000; ++n)
    check(n);
  // The fixed seed repeats the same values on the next run. The upper bound 2 * 32768 * 32768 is
  // the squared length of a vector whose two components are both -32768.
  std::mt19937 rng(2024);
  std::uniform_int_distribution<uint32_t> any(0, 2u * 32768u * 32768u);
  for (int i = 0; i < 200000; ++i)
    check(any(rng));
  // These are the lowest and highest n whose root is g, and the exact square between them: for g =
  // 98 they are 9506, 9701 and 9604. The largest product stays below 2^32, so uint32_t holds it.
  for (uint32_t g = 1; g <= 46341; g += 97)
    for (uint32_t n : {g * (g - 1), g * (g + 1) - 1, g * g})
      check(n);
}

// The stepped roots are round_sqrt's, row by row, across each whole circle
// (where the root moves fastest, at its top and bottom, and slowest, at its
// middle), for every small radius and a few up to the largest.
TEST(CircleRows, SteppedRootsAreTheRoundedRoots) {
  auto check = [](int16_t rho, int32_t from, int32_t to) {
    CircleRows c = circle_rows(rho, from);
    // The exit sits between the comparison and the step, so next_circle_row is not called after
    // the last row. With to = rho, one more row would make rho * rho - y * y negative.
    for (int32_t y = from;; ++y) {
      const uint32_t n = static_cast<uint32_t>(rho * rho) - static_cast<uint32_t>(y * y);
      ASSERT_EQ(static_cast<uint32_t>(c.root), round_sqrt(n)) << "rho " << rho << " y " << y;
      if (y == to) break;
      next_circle_row(c);
    }
  };
  // The second call starts a third of the way below the middle, at y = 233 for rho = 700. This
  // tests the root that circle_rows sets up for a row inside the circle, which stepping down from
  // the top would not show.
  for (int16_t rho = 1; rho <= 700; ++rho) {
    check(rho, -rho, rho);
    check(rho, rho / 3, rho);
  }
  for (int16_t rho : {4095, 16384, 23170, 32767})
    check(rho, -rho, rho);
}

// The result is v * rho / length. 1 * 3 / 2 = 1.5 becomes 2 and -1.5 becomes -2, while -30 * 12 /
// 50 = -7.2 becomes -7.
TEST(ScaleToRadius, RoundsHalfAwayFromZero) {
  const struct {
    int16_t v, rho;
    uint16_t length;
    int16_t scaled;
  } cases[] = {{40, 10, 50, 8},    {-30, 10, 50, -6}, {40, 12, 50, 10}, {-30, 12, 50, -7},
               {-50, 20, 50, -20}, {50, 24, 50, 24},  {0, 20, 1, 0},    {1, 3, 2, 2},
               {-1, 3, 2, -2},     {1, 1, 3, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(scale_to_radius(c.v, c.rho, c.length), c.scaled) << c.v << " " << c.rho;
}

// Some lengths are rounded down and others to nearest: (2, 3) has root 3.61 and gives 3, but (50,
// 100) has root 111.8 and gives 112. Swapping a and b leaves the result the same.
TEST(TrackLength, WorkedValues) {
  const struct {
    uint16_t a, b, length;
  } cases[] = {{1, 2, 2},      {2, 3, 3}, {3, 6, 6}, {50, 100, 112},
               {100, 50, 112}, {3, 4, 5}, {2, 1, 2}, {6, 3, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(track_length(c.a, c.b), c.length) << c.a << "," << c.b;
}

TEST(TrackLength, FloorOrNearestRootEverywhere) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> any(1, 32767);
  for (int i = 0; i < 100000; ++i) {
    const uint16_t a = static_cast<uint16_t>(any(rng)), b = static_cast<uint16_t>(any(rng));
    // Equal distances make a 45 degree track, which track_geometry classes as diagonal.
    if (a == b) continue;
    const uint64_t n = uint64_t{a} * a + uint64_t{b} * b;
    const uint64_t g = track_length(a, b);
    // Either rule is accepted because the worked values contain both. For n = 13 a length of 3
    // passes as the floor and 4 would pass as the nearest root.
    const bool floor_root = g * g <= n && n < (g + 1) * (g + 1);
    const bool nearest = g * (g - 1) <= n && n < g * (g + 1);
    EXPECT_TRUE(floor_root || nearest) << a << "," << b << " -> " << g;
  }
}

// Each o in the table is width / (2 * sqrt 2) to the nearest whole number: width 5 gives 1.77, so
// 2, and width 7 gives 2.47, so also 2. h is (width - 1) / 2.
TEST(TrackDiagonalOffset, HalfOffsetsForSmallWidths) {
  const struct {
    int16_t width, o, h;
  } cases[] = {{1, 0, 0}, {3, 1, 1},  {5, 2, 2},  {7, 2, 3},
               {9, 3, 4}, {11, 4, 5}, {15, 5, 7}, {21, 7, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(track_diagonal_offset(c.width), c.o) << c.width;
    TrackGeometry g;
    ASSERT_TRUE(track_geometry(0, 0, 10, 10, c.width, g));
    EXPECT_EQ(g.h, c.h) << c.width;
    EXPECT_EQ(g.ox, c.o) << c.width;
  }
  // An even width is raised to the next odd one, so width 2 gets the same w and offset as width 3.
  TrackGeometry even;
  ASSERT_TRUE(track_geometry(0, 0, 10, 10, 2, even));
  EXPECT_EQ(even.w, 3);
  EXPECT_EQ(even.ox, 1);
}

// For slanted tracks p1 and p2 are the first end plus and minus (ox, oy), and p3 and p4 the same
// at the second end. Horizontal and vertical tracks have a zero offset and corners h away from the
// end straight across the track.
struct CornerCase {
  int16_t x1, y1, x2, y2, width;
  TrackDirection direction;
  int16_t ox, oy;
  WordPoint p1, p2, p3, p4;
};

TEST(TrackGeometry, CornersByDirection) {
  using D = TrackDirection;
  // The last case is the first one with its ends swapped: the offset changes sign and the same
  // four corners come back in reverse order. Width 0 on a single point leaves all corners on that
  // point.
  const CornerCase cases[] = {
      {0, 0, 100, 50, 11, D::oblique, 2, -5, {2, -5}, {-2, 5}, {102, 45}, {98, 55}},
      {10, 20, 13, 26, 9, D::oblique, 4, -2, {14, 18}, {6, 22}, {17, 24}, {9, 28}},
      {0, 0, 10, 10, 5, D::diagonal, 2, -2, {2, -2}, {-2, 2}, {12, 8}, {8, 12}},
      {0, 0, -10, 10, 5, D::diagonal, 2, 2, {2, 2}, {-2, -2}, {-8, 12}, {-12, 8}},
      {0, 0, 10, -10, 5, D::diagonal, -2, -2, {-2, -2}, {2, 2}, {8, -12}, {12, -8}},
      {0, 0, 50, 0, 4, D::horizontal, 0, 0, {0, 2}, {0, -2}, {50, 2}, {50, -2}},
      {7, 7, 7, 7, 0, D::horizontal, 0, 0, {7, 7}, {7, 7}, {7, 7}, {7, 7}},
      {5, 0, 5, -30, 7, D::vertical, 0, 0, {2, 0}, {8, 0}, {2, -30}, {8, -30}},
      {100, 50, 0, 0, 11, D::oblique, -2, 5, {98, 55}, {102, 45}, {-2, 5}, {2, -5}},
  };
  for (const CornerCase& c : cases) {
    TrackGeometry g;
    ASSERT_TRUE(track_geometry(c.x1, c.y1, c.x2, c.y2, c.width, g));
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    EXPECT_EQ(g.direction, c.direction);
    EXPECT_EQ(g.ox, c.ox);
    EXPECT_EQ(g.oy, c.oy);
    const WordPoint got[] = {g.p1, g.p2, g.p3, g.p4};
    const WordPoint want[] = {c.p1, c.p2, c.p3, c.p4};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << "P" << i + 1;
      EXPECT_EQ(got[i].y, want[i].y) << "P" << i + 1;
    }
  }
}

TEST(TrackGeometry, TracksThatCannotBeRepresentedAreRefused) {
  TrackGeometry g;
  EXPECT_FALSE(track_geometry(0, 0, 10, 0, -1, g));                  // negative width
  EXPECT_FALSE(track_geometry(-20000, 0, 20000, 7, 5, g));           // slanted, 40000 apart
  EXPECT_FALSE(track_geometry(0, -20000, 5, 20000, 5, g));           // likewise in y
  EXPECT_FALSE(track_geometry(-20000, -20000, 20000, 20000, 5, g));  // 45 degrees
  EXPECT_TRUE(track_geometry(-20000, 0, 20000, 0, 5, g));            // horizontal: any length
  EXPECT_TRUE(track_geometry(7, -30000, 7, 30000, 5, g));            // vertical likewise
  // Width 6000 is raised to 6001, so h = 3000 and the corners would need room up to 30000 + 3001 =
  // 33001.
  EXPECT_FALSE(track_geometry(0, 30000, 10, 30000, 6000, g));        // corners past 32767
  EXPECT_TRUE(track_geometry(0, 30000, 10, 30000, 5001, g));         // h + 1 = 2501 still fits
  EXPECT_TRUE(track_geometry(-16000, -16000, 16000, 16000, 1, g));   // 32000 apart is fine
}

// Every end coordinate must stay h + 1 clear of both edges of world
// coordinates: at the limit the track is kept, one unit further it is not.
TEST(TrackGeometry, EndsAtTheEdgeOfWorldCoordinates) {
  const int width = 21, m = 11;  // h = 10
  // With h + 1 = 11 the last accepted coordinates are -32757 and 32756.
  const int lo = -32768 + m, hi = 32767 - m;
  const struct {
    int x1, y1, x2, y2;
    bool kept;
  } cases[] = {
      {lo, 0, 0, 0, true},           {lo - 1, 0, 0, 0, false}, {0, 0, hi, 0, true},
      {0, 0, hi + 1, 0, false},      {0, lo, 0, 0, true},      {0, lo - 1, 0, 0, false},
      {0, 0, 0, hi, true},           {0, 0, 0, hi + 1, false}, {hi, 5, hi - 9, 0, true},
      {hi + 1, 5, hi - 9, 0, false},
  };
  // The casts lose nothing, since lo - 1 and hi + 1 still fit in 16 bits. A refusal therefore
  // comes from the margin and not from a wrapped coordinate.
  for (const auto& c : cases) {
    TrackGeometry g;
    EXPECT_EQ(track_geometry(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1),
                             static_cast<int16_t>(c.x2), static_cast<int16_t>(c.y2), width, g),
              c.kept)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

}  // namespace
}  // namespace egadrv
