#include "driver/state/bus_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"
#include "support/trace_text.h"

namespace egadrv {
namespace {

struct WorldLine {
  int x1, y1, x2, y2;
};

// A driver with the screen open for divisors up to 4 and the window
// -40..40 on both axes drawn from device (100, 100): world (0, 0) is device
// (140, 140) at zoom 1.
class Drawing : public testing::HostFixture {
 public:
  explicit Drawing(int zoom) : HostFixture(testing::Start::loaded) {
    open(4);
    window(-40, -40, 40, 40);
    origin(100, 100);
    this->zoom(zoom);
    // set_zoom takes no divisor of 0 or above 32767; such a value is put
    // into the state directly to see what the bus line makes of it.
    if (zoom < 1 || zoom > 0x7FFF) d().draw.zoom = static_cast<uint16_t>(zoom);
  }
};

struct BusCase {
  const char* what;
  int zoom;
  WorldLine bus;
  std::vector<WorldLine> lines;  // what the bus line must draw, as world lines
};

// Each bus line lights exactly the pixels of its side lines and centre line,
// drawn as plain lines, and ends with the current point on its end.
TEST(BusLine, SideLinesByDirectionAndZoom) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const BusCase cases[] = {
      {"steep at zoom 1", 1, {0, 0, 4, 12}, {{-1, 0, 3, 12}, {1, 0, 5, 12}, {0, 0, 4, 12}}},
      {"shallow at zoom 1", 1, {0, 0, 12, 4}, {{0, -1, 12, 3}, {0, 1, 12, 5}, {0, 0, 12, 4}}},
      {"45 degrees, opposite signs, zoom 1",
       1,
       {0, 0, 6, -6},
       {{-1, 0, 6, -7}, {0, 1, 7, -6}, {0, 0, 6, -6}}},
      {"45 degrees, opposite signs, zoom 2",
       2,
       {0, 0, 6, -6},
       {{-2, 0, 6, -8}, {0, 2, 8, -6}, {0, 0, 6, -6}}},
      {"45 degrees, same signs, zoom 1",
       1,
       {0, 0, 5, 5},
       {{0, -1, 6, 5}, {-1, 0, 5, 6}, {0, 0, 5, 5}}},
      {"45 degrees, same signs, going up-left",
       1,
       {5, 5, 0, 0},
       {{5, 4, 1, 0}, {4, 5, 0, 1}, {5, 5, 0, 0}}},
      {"steep at zoom 2", 2, {0, 0, -6, 20}, {{-2, 0, -8, 20}, {2, 0, -4, 20}, {0, 0, -6, 20}}},
      {"vertical at zoom 2", 2, {0, 0, 0, 20}, {{-2, 0, -2, 20}, {2, 20, 2, 0}, {0, 0, 0, 20}}},
      {"horizontal at zoom 1", 1, {-9, 3, 9, 3}, {{-9, 2, 9, 2}, {9, 4, -9, 4}, {-9, 3, 9, 3}}},
      {"vertical at zoom 3: one line", 3, {0, 0, 0, 20}, {{0, 0, 0, 20}}},
      {"slanted at zoom 4: one line", 4, {0, 0, 12, 4}, {{0, 0, 12, 4}}},
      // Divisors set_zoom refuses: compared as signed words, they take the
      // band's path (straight offsets of the divisor, doubled records).
      {"zoom 0, slanted: doubled records",
       0,
       {0, 0, 12, 4},
       {{0, -2, 12, 2}, {0, 2, 12, 6}, {0, 0, 12, 4}}},
      {"zoom 0, vertical: three lines in one place", 0, {0, 0, 0, 20}, {{0, 0, 0, 20}}},
      {"zoom 0x8000, vertical: side lines 32768 units off, outside",
       0x8000,
       {0, 0, 0, 20},
       {{0, 0, 0, 20}}},
      {"clipped by the window like any line",
       1,
       {30, 0, 50, 2},
       {{30, -1, 50, 1}, {30, 1, 50, 3}, {30, 0, 50, 2}}},
  };
  for (const BusCase& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing bus(c.zoom), lines(c.zoom);
    bus.call(Slot::bus_line, {c.bus.x1, c.bus.y1, c.bus.x2, c.bus.y2});
    for (const WorldLine& l : c.lines)
      lines.call(Slot::line, {l.x1, l.y1, l.x2, l.y2});
    EXPECT_EQ(bus.rows(), lines.rows());
    EXPECT_EQ(bus.d().draw.current_x, c.bus.x2);
    EXPECT_EQ(bus.d().draw.current_y, c.bus.y2);
  }
}

struct BandCase {
  const char* what;
  int zoom;
  WorldLine bus;
  struct {
    int x0, y0, w, h;
  } area;  // the device area pictured
  const char* picture;
};

// World (0, 0) is device (140, 140) at zoom 1, (120, 120) at zoom 2 and
// (113, 113) at zoom 3.
TEST(BusLine, BandThreePixelsWideUpToZoomTwoThenOneLine) {
  const BandCase cases[] = {
      {"steep at zoom 1",
       1,
       {0, 0, 2, 6},
       {139, 139, 5, 9},
       ".....\n"
       "###..\n"
       "###..\n"
       ".###.\n"
       ".###.\n"
       ".###.\n"
       "..###\n"
       "..###\n"
       ".....\n"},
      {"45 degrees at zoom 1",
       1,
       {0, 0, 4, -4},
       {139, 134, 7, 9},
       ".......\n"
       ".....#.\n"
       "....###\n"
       "...###.\n"
       "..###..\n"
       ".###...\n"
       "###....\n"
       ".#.....\n"
       ".......\n"},
      {"vertical at zoom 2: one pixel either side",
       2,
       {0, 0, 0, 8},
       {118, 119, 5, 7},
       ".....\n"
       ".###.\n"
       ".###.\n"
       ".###.\n"
       ".###.\n"
       ".###.\n"
       ".....\n"},
      {"45 degrees at zoom 2",
       2,
       {0, 0, 6, -6},
       {118, 115, 8, 8},
       "........\n"
       ".....#..\n"
       "....###.\n"
       "...###..\n"
       "..###...\n"
       ".###....\n"
       "..#.....\n"
       "........\n"},
      {"vertical at zoom 3: one column",
       3,
       {0, 0, 0, 20},
       {111, 112, 5, 10},
       ".....\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       "..#..\n"
       ".....\n"},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing s(c.zoom);
    s.call(Slot::bus_line, {c.bus.x1, c.bus.y1, c.bus.x2, c.bus.y2});
    EXPECT_EQ(s.picture(c.area.x0, c.area.y0, c.area.w, c.area.h), c.picture);
  }
}

// bus_line_rel(0, 0) at zoom 1: the pixels left of, right of and on the
// current point, in that order.
TEST(BusLine, ZeroLengthDrawsThreePixelsInOrder) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  Drawing s(1);
  s.d().draw.current_x = 8;
  s.d().draw.current_y = 0;
  s.start_trace();
  s.call(Slot::bus_line_rel, {0, 0});
  const std::vector<std::string> writes = s.trace_lines(pcmodel::TraceEvent::Kind::vram_write);
  // world (7, 0), (9, 0), (8, 0) are device (147, 140), (149, 140), (148, 140)
  const uint16_t row = 140 * 80;
  auto wr = [&](int x) {
    return testing::write_line(static_cast<uint16_t>(row + x / 8),
                               static_cast<uint8_t>(0x80 >> (x & 7)));
  };
  EXPECT_EQ(writes, (std::vector<std::string>{wr(147), wr(149), wr(148)}));
  EXPECT_EQ(s.d().draw.current_x, 8);
  EXPECT_EQ(s.d().draw.current_y, 0);
}

}  // namespace
}  // namespace egadrv
