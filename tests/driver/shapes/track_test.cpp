#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "driver/shapes/oval.h"
#include "driver/shapes/row_extent.h"
#include "driver/shapes/track.h"
#include "driver/state/clipped_line.h"
#include "driver/state/clipped_rect.h"
#include "driver/state/zoom_table.h"
#include "support/host_fixture.h"

namespace egadrv::testing {
namespace {

// The row-by-row hull of a picture: what filling each scan line from its
// first to its last lit pixel gives.
std::vector<RowExtent> hull(std::vector<RowExtent> rows) {
  for (RowExtent& r : rows)
    r.solid = true;
  return rows;
}

// Draws 150 oblique tracks with ends from `px` and `py` (those `keep`
// accepts) and requires each span-filled body (kind 1) to be its outline
// (kind 0) filled row by row: both walk the same four edges with the same
// Bresenham steps. The filled track leaves the current point at its end.
template <class Keep>
void expect_bodies_fill_their_outlines(HostFixture& s, unsigned seed,
                                       std::uniform_int_distribution<int> px,
                                       std::uniform_int_distribution<int> py, Keep keep) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> width(0, 40);
  int drawn = 0;
  while (drawn < 150) {
    const int x1 = px(rng), y1 = py(rng), x2 = px(rng), y2 = py(rng), w = width(rng);
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 || dy == 0 || dx == dy || dx == -dy || !keep(y1, y2)) continue;
    ++drawn;
    s.clear();
    s.track(x1, y1, x2, y2, w, 0);
    const auto outline = hull(row_extents(s.rows()));
    s.clear();
    s.track(x1, y1, x2, y2, w, 1);
    ASSERT_EQ(row_extents(s.rows()), outline)
        << x1 << "," << y1 << " " << x2 << "," << y2 << " w " << w;
    EXPECT_EQ(s.current(), std::make_pair(x2, y2));
  }
}

TEST(TrackOblique, BodyIsTheOutlineFilledRowByRow) {
  HostFixture s;
  expect_bodies_fill_their_outlines(s, 41, std::uniform_int_distribution<int>(40, 600),
                                    std::uniform_int_distribution<int>(40, 310),
                                    [](int, int) { return true; });
}

// The same where the edges run off the screen's top and bottom: rows beyond
// the table's entries are dropped point by point, the others kept.
TEST(TrackOblique, BodyCutAtTheScreensTopAndBottomIsTheOutlineFilled) {
  HostFixture s;
  s.window(0, 0, 639, 2000);
  s.origin(0, -200);  // world rows 200..549 on the screen
  expect_bodies_fill_their_outlines(
      s, 43, std::uniform_int_distribution<int>(40, 600),
      std::uniform_int_distribution<int>(120, 630),
      [](int y1, int y2) { return std::max(y1, y2) >= 200 && std::min(y1, y2) <= 549; });
}

TEST(TrackOblique, WorkedCorners) {
  HostFixture s;
  s.window(-100, -100, 539, 249);  // world (x, y) on device (x + 100, y + 100)
  s.track(0, 0, 100, 50, 11, 1);
  const auto rows = row_extents(s.rows());
  // Corners (2, -5), (-2, 5), (102, 45), (98, 55): the top row starts at the
  // first corner, the bottom row is the last corner alone.
  EXPECT_EQ(rows[94].first, -1);
  EXPECT_EQ(rows[95], (RowExtent{102, 103, true}));  // a zero decision takes no step
  EXPECT_EQ(rows[155], (RowExtent{198, 198, true}));
  EXPECT_EQ(rows[156].first, -1);
  EXPECT_EQ(rows[105].first, 98);  // (-2, 5)
  EXPECT_EQ(rows[145].last, 202);  // (102, 45)
  EXPECT_EQ(s.current(), std::make_pair(100, 50));

  HostFixture t;
  t.track(10, 20, 13, 26, 9, 1);  // corners (14, 18), (6, 22), (17, 24), (9, 28)
  EXPECT_EQ(t.picture(5, 17, 14, 13),
            "..............\n"
            ".........#....\n"
            ".......###....\n"
            ".....######...\n"
            "...########...\n"
            ".###########..\n"
            ".###########..\n"
            "..###########.\n"
            "..##########..\n"
            "...#######....\n"
            "...#####......\n"
            "....##........\n"
            "..............\n");
}

TEST(TrackDiagonal, BundleOfLines) {
  HostFixture s, want;
  for (HostFixture* p : {&s, &want})
    p->window(-20, -20, 619, 329);
  s.track(0, 0, 10, 10, 5, 1);
  const int lines[][4] = {{-2, 1, 9, 12},  {-2, 2, 8, 12},  {1, -2, 12, 9},
                          {2, -2, 12, 8},  {-1, 0, 10, 11}, {-1, 1, 9, 11},
                          {0, -1, 11, 10}, {1, -1, 11, 9},  {0, 0, 10, 10}};
  for (const auto& l : lines)
    line(want.d(), static_cast<int16_t>(l[0]), static_cast<int16_t>(l[1]),
         static_cast<int16_t>(l[2]), static_cast<int16_t>(l[3]));
  EXPECT_EQ(s.planes(), want.planes());
  EXPECT_EQ(s.current(), std::make_pair(10, 10));
  EXPECT_EQ(s.picture(18, 18, 15, 15),
            "...##..........\n"
            "..####.........\n"
            ".######........\n"
            "########.......\n"
            "#########......\n"
            ".#########.....\n"
            "..#########....\n"
            "...#########...\n"
            "....#########..\n"
            ".....#########.\n"
            "......#########\n"
            ".......########\n"
            "........######.\n"
            ".........####..\n"
            "..........##...\n");
}

TEST(TrackAxis, RoundEndsAreFilledCirclesOnARectangle) {
  HostFixture s, want;
  for (HostFixture* p : {&s, &want})
    p->window(-20, -20, 619, 329);
  s.track(0, 0, 50, 0, 4, 2);  // w = 5, h = 2
  fill_rect(want.d(), 0, -2, 50, 2);
  oval(want.d(), 50, 0, 2, 2, 1);
  oval(want.d(), 0, 0, 2, 2, 1);
  EXPECT_EQ(s.planes(), want.planes());
  EXPECT_EQ(s.current(), std::make_pair(50, 0));
  EXPECT_EQ(s.picture(16, 16, 9, 9),
            ".........\n"
            ".........\n"
            "...######\n"
            "..#######\n"
            "..#######\n"
            "..#######\n"
            "...######\n"
            ".........\n"
            ".........\n");
}

TEST(TrackAxis, NarrowTracksGetNoCaps) {
  for (int width : {0, 1, 2, 3}) {
    HostFixture round, flat;
    round.track(10, 10, 30, 10, width, 2);
    flat.track(10, 10, 30, 10, width, 1);
    EXPECT_EQ(round.planes(), flat.planes()) << width;
    const auto rows = row_extents(flat.rows());
    EXPECT_EQ(rows[10], (RowExtent{10, 30, true}));
    EXPECT_EQ(rows[11].first, width < 2 ? -1 : 10) << width;
  }
}

TEST(TrackAxis, VerticalTrackInEitherDirection) {
  HostFixture down, up;
  down.track(5, 3, 5, 10, 5, 1);
  up.track(5, 10, 5, 3, 5, 1);
  EXPECT_EQ(down.picture(2, 2, 7, 10),
            ".......\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(up.planes(), down.planes());
  EXPECT_EQ(up.current(), std::make_pair(5, 3));
}

// A zero-length track is a bar w units tall; with round ends the same disc
// is drawn twice and cancels in XOR.
TEST(TrackAxis, ZeroLengthTrackInXor) {
  HostFixture s;
  s.xor_mode();
  s.track(20, 20, 20, 20, 9, 2);
  EXPECT_EQ(s.picture(14, 14, 13, 13),
            ".............\n"
            ".............\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            "......#......\n"
            ".............\n"
            ".............\n");
}

TEST(TrackOutline, CornersJoinedWithoutCaps) {
  HostFixture s;
  s.track(10, 10, 16, 10, 5, 0);
  EXPECT_EQ(s.picture(8, 7, 11, 7),
            "...........\n"
            "..#######..\n"
            "..#.....#..\n"
            "..#.....#..\n"
            "..#.....#..\n"
            "..#######..\n"
            "...........\n");
  HostFixture o;
  o.track(10, 20, 13, 26, 9, 0);  // the four edges of the oblique example
  EXPECT_EQ(o.picture(5, 17, 14, 13),
            "..............\n"
            ".........#....\n"
            ".......###....\n"
            ".....##...#...\n"
            "...##.....#...\n"
            ".##........#..\n"
            ".#.........#..\n"
            "..#.........#.\n"
            "..#.......##..\n"
            "...#....##....\n"
            "...#..##......\n"
            "....##........\n"
            "..............\n");
}

// The current point ends at the second end point whatever was drawn.
TEST(Track, CurrentPointEndsAtTheSecondEndPoint) {
  const struct {
    int x1, y1, x2, y2, width, kind;
  } cases[] = {
      {10, 10, 100, 10, 9, 0},  {10, 10, 10, 100, 9, 1},     {10, 10, 60, 60, 9, 2},
      {10, 10, 100, 37, 9, 2},  {10, 10, 100, 37, 9, 0},     {10, -80, 100, -20, 9, 1},  // rejected
      {10, 10, 100, 37, -4, 1}, {-20000, 5, 20000, 9, 3, 1},  // not drawn
      {700, 10, 800, 30, 5, 2}, {10, 10, 10, 10, 5, 2},
  };
  for (const auto& c : cases) {
    HostFixture s;
    s.track(c.x1, c.y1, c.x2, c.y2, c.width, c.kind);
    EXPECT_EQ(s.current(), std::make_pair(c.x2, c.y2)) << c.x1 << "," << c.y1;
  }
}

TEST(Track, RejectedAndRefusedTracksDrawNothing) {
  const struct {
    int x1, y1, x2, y2, width, kind;
  } cases[] = {
      {10, -80, 100, -20, 9, 2},                                // every corner above the window
      {-300, 10, -100, 60, 9, 2},                               // every corner left of it
      {10, 10, 100, 37, -4, 1},                                 // negative width
      {10, 10, 100, 37, -4, 0},   {-20000, 5, 20000, 9, 3, 1},  // slanted, 40000 units apart
  };
  for (const auto& c : cases) {
    HostFixture s;
    s.track(c.x1, c.y1, c.x2, c.y2, c.width, c.kind);
    EXPECT_TRUE(s.lit().empty()) << c.x1 << "," << c.y1 << " w " << c.width;
  }
  // Rows below the screen count as beyond the table: a window taller than the
  // screen rejects an oblique track that lies wholly below row 349.
  HostFixture low;
  low.window(0, 0, 639, 2000);
  low.track(100, 400, 300, 470, 21, 2);
  EXPECT_TRUE(low.lit().empty());
}

// Without a WorkBuffer the bodies that need the span table are left out: an
// oblique one at divisor 1, any slanted one at other divisors (the zoom
// table without a WorkBuffer: DOS had room for the one only). The caps and
// the other bodies are drawn as usual.
TEST(Track, WithoutWorkBufferOnlySpanFilledBodiesAreLeftOut) {
  HostFixture plain, zoomed, caps;
  plain.release_buffers();
  zoomed.release_buffers();
  zoomed.leave_free(static_cast<uint16_t>(zoom_table_paragraphs(2) + 0x200));
  ASSERT_EQ(zoomed.acquire_buffers(2), 8);
  zoomed.window(0, 0, 1279, 699);
  zoomed.zoom(2);
  caps.window(0, 0, 1279, 699);
  caps.zoom(2);

  plain.track(100, 100, 300, 160, 21, 1);  // oblique, flat ends
  EXPECT_TRUE(plain.lit().empty());
  plain.track(100, 200, 300, 200, 21, 1);  // horizontal
  EXPECT_EQ(row_extents(plain.rows())[200], (RowExtent{100, 300, true}));

  zoomed.track(200, 200, 400, 400, 21, 2);  // 45 degrees: only the caps
  caps.oval(400, 400, 10, 10, 1);
  caps.oval(200, 200, 10, 10, 1);
  EXPECT_EQ(zoomed.planes(), caps.planes());
  EXPECT_EQ(zoomed.current(), std::make_pair(400, 400));
}

TEST(Track, RelativeTrackStartsAtTheCurrentPoint) {
  HostFixture a, b;
  a.move(30, 40);
  a.call(Slot::draw_track_rel, {70, 25, 11, 0x102});  // kind: low byte 2
  b.track(30, 40, 100, 65, 11, 2);
  EXPECT_EQ(a.planes(), b.planes());
  EXPECT_EQ(a.current(), std::make_pair(100, 65));
}

// At divisor 1 the span-filled body is placed on the screen as world units
// and cut at the screen, not at the window's x range; rows wholly outside
// the window keep their own extents.
TEST(TrackOblique, BodyIsCutAtTheScreenNotAtTheWindowSides) {
  HostFixture narrow, wide;
  narrow.window(0, 0, 100, 349);
  narrow.track(50, 100, 400, 150, 11, 1);
  wide.track(50, 100, 400, 150, 11, 1);
  EXPECT_EQ(narrow.planes(), wide.planes());
  EXPECT_TRUE(narrow.pixel(300, 136));
  EXPECT_FALSE(narrow.pixel(102, 140));
}

// Expected scan lines of a shape drawn at divisor z, from the same shape at
// divisor 1 (world units as pixels): each scan line i covers the world rows
// iz .. iz + z - 1, from the smallest of their first columns to the largest
// of their last ones, mapped down.
std::vector<RowExtent> zoomed(const std::vector<RowExtent>& world, int z) {
  std::vector<RowExtent> out(350);
  for (int y = 0; y < 350; ++y) {
    if (world[y].first < 0) continue;
    RowExtent& e = out[y / z];
    e.first = e.first < 0 ? world[y].first / z : std::min(e.first, world[y].first / z);
    e.last = std::max(e.last, world[y].last / z);
  }
  return out;
}

// At other divisors every slanted body, 45-degree ones included, is its
// divisor-1 outline filled row by row and mapped down, each scan line drawn
// once: XOR gives the same picture as OR.
TEST(TrackZoomed, SlantedBodyScalesWithTheLinesAroundIt) {
  std::mt19937 rng(43);
  std::uniform_int_distribution<int> px(30, 610), py(30, 320), width(1, 30), run(-120, 120);
  for (int z : {2, 3, 4}) {
    HostFixture world, s;
    s.window(0, 0, 640 * z - 1, 350 * z - 1);
    s.zoom(z);
    for (int i = 0; i < 60; ++i) {
      const int x1 = px(rng), y1 = py(rng), w = width(rng);
      int x2 = px(rng), y2 = py(rng);
      if (i % 3 == 0) {  // a 45-degree track
        const int k = run(rng);
        x2 = x1 + k;
        y2 = y1 + (i % 2 ? k : -k);
      }
      const int dx = x2 - x1, dy = y2 - y1;
      if (dx == 0 || dy == 0 || y2 < 30 || y2 > 320 || x2 < 30 || x2 > 610) continue;
      world.clear();
      world.track(x1, y1, x2, y2, w, 0);
      s.clear();
      s.or_mode();
      s.track(x1, y1, x2, y2, w, 1);
      ASSERT_EQ(row_extents(s.rows()), zoomed(hull(row_extents(world.rows())), z))
          << z << ": " << x1 << "," << y1 << " " << x2 << "," << y2 << " w " << w;
      const auto or_planes = s.planes();
      s.clear();
      s.xor_mode();
      s.track(x1, y1, x2, y2, w, 1);
      ASSERT_EQ(s.planes(), or_planes);
    }
  }
}

// The widest 45-degree track across a window of 32768 units at divisor 16
// covers the screen: each of its bytes is read and written once, where
// drawing its world lines would go over each pixel some twenty times.
TEST(TrackZoomed, WideDiagonalTrackWritesEachScanLineOnce) {
  HostFixture s;
  s.window(-16384, -16384, 16383, 16383);
  s.zoom(16);
  s.origin(320 - 1024, 175 - 1024);
  s.xor_mode();
  const uint64_t before = s.adapter().accesses();
  s.track(-16000, -16000, 16000, 16000, 32767, 1);
  EXPECT_LE(s.adapter().accesses() - before, 2u * 28000u);
  const auto rows = row_extents(s.rows());
  EXPECT_EQ(rows[0], (RowExtent{0, 639, true}));
  EXPECT_EQ(rows[349], (RowExtent{0, 639, true}));
}

}  // namespace
}  // namespace egadrv::testing
