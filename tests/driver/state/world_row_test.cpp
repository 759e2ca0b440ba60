// The world-row path (world_row, then draw_world_row, which line_rel takes
// for dy = 0 and the filled disc takes for its rows) against the general
// one: solid_line_segment's clipping and mapping handed to raster_line or
// plot_point. Both must make the same port writes and video accesses in the
// same order, leave the same planes and the same current point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/raster/adapter_setup.h"
#include "driver/raster/raster_line.h"
#include "driver/state/clipped_line.h"
#include "driver/state/draw_state_ops.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;
using testing::Start;

struct Window {
  const char* what;
  int16_t xmin, ymin, xmax, ymax;
  uint16_t zoom;
  int16_t origin_x, origin_y;
  bool xor_mode;
};

struct Row {
  int16_t x1, x2, y;
};

void prepare(DriverFixture& f, const Window& s) {
  if (s.zoom != 1) f.use_zoom(s.zoom);
  set_clip_window(f.d, s.xmin, s.ymin, s.xmax, s.ymax);
  set_origin(f.d, s.origin_x, s.origin_y);
  if (s.xor_mode) set_xor_mode(f.d);
  move_to(f.d, 1234, -4321);
  f.start_trace();
}

// What line_rel did for every line before it had the world-row path.
void general_row(Driver& d, const Row& r) {
  move_to(d, r.x1, r.y);
  const DeviceLine l = solid_line_segment(d, static_cast<int16_t>(r.x2 - r.x1), 0);
  if (l.kind == DeviceLineKind::point)
    plot_point(d, l.a.x, l.a.y);
  else if (l.kind == DeviceLineKind::line)
    raster_line(d, l.a.x, l.a.y, l.b.x, l.b.y);
}

struct Outcome {
  std::vector<std::string> trace;
  std::vector<uint32_t> planes;
  int16_t current_x, current_y;
};

Outcome outcome(const DriverFixture& f) {
  return Outcome{f.trace_lines(), f.planes(), f.d.draw.current_x, f.d.draw.current_y};
}

void expect_same(const Outcome& general, const Outcome& fast) {
  EXPECT_EQ(fast.trace, general.trace);
  EXPECT_TRUE(fast.planes == general.planes) << "planes differ";
  EXPECT_EQ(fast.current_x, general.current_x);
  EXPECT_EQ(fast.current_y, general.current_y);
}

const Window windows[] = {
    {"screen, zoom 1", 0, 0, 639, 349, 1, 0, 0, false},
    {"small window, moved origin, XOR", 100, 50, 300, 200, 1, 10, 20, true},
    {"zoom 3", 0, 0, 1919, 1049, 3, 0, 0, false},
    {"zoom 2, origin left of and above the screen", -200, -100, 1500, 900, 2, -50, -30, false},
    {"zoom 5, origin on the right", 0, 0, 3199, 1749, 5, 600, 0, false},
    {"whole world, zoom 1", -32768, -32768, 32767, 32767, 1, 0, 0, false},
    {"whole world, far origin", -32768, -32768, 32767, 32767, 1, -32000, -32500, false},
    {"window near +32767", 32400, 32500, 32767, 32767, 1, 0, 0, false},
    {"inverted columns", 300, 0, 100, 349, 1, 0, 0, false},
    {"inverted rows", 0, 300, 639, 100, 1, 0, 0, false},
};

const Row rows[] = {
    {10, 200, 40},
    {200, 10, 41},
    {5, 5, 42},
    {-50, 120, 60},
    {150, 900, 61},
    {-800, 2000, 62},
    {-900, -700, 63},
    {700, 900, 64},
    {640, 641, 65},
    {17, 23, 66},
    {16, 23, 67},
    {8, 8, 68},
    {7, 8, 69},
    {0, 639, 349},
    {0, 639, 350},
    {100, 200, -1},
    {100, 200, 210},
    {-32768, 32767, 120},
    {32767, -32768, 121},
    {32700, 32767, 32600},
    {-32768, -32000, 5},
    {32767, 32767, 32767},
    {-32768, -32768, -32768},
    {32500, 32767, 32767},
    {300, 100, 150},
    {1200, 1210, 700},
    {3000, 3199, 1700},
};

TEST(WorldRow, DrawsEveryRowAsTheGeneralLinePathDoes) {
  for (const Window& s : windows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(s.what) + ": " + std::to_string(r.x1) + ".." + std::to_string(r.x2) +
                   " at " + std::to_string(r.y));
      DriverFixture general(Start::drawing), fast(Start::drawing);
      prepare(general, s);
      prepare(fast, s);
      general_row(general.d, r);
      draw_world_row(fast.d, world_row(fast.d, r.x1, r.x2), r.y);
      expect_same(outcome(general), outcome(fast));
    }
  }
}

// One row made ready and drawn on many world rows, as a disc does, against
// the general path row by row; line_rel's horizontal lines likewise.
TEST(WorldRow, OnePreparedRowServesEveryWorldRow) {
  for (const Window& s : windows) {
    SCOPED_TRACE(s.what);
    DriverFixture general(Start::drawing), fast(Start::drawing), rel(Start::drawing);
    prepare(general, s);
    prepare(fast, s);
    prepare(rel, s);
    const WorldRow row = world_row(fast.d, -20, 330);
    for (int16_t y : {int16_t{-40}, int16_t{0}, int16_t{49}, int16_t{50}, int16_t{123},
                      int16_t{349}, int16_t{350}, int16_t{1049}, int16_t{32767}}) {
      general_row(general.d, Row{-20, 330, y});
      draw_world_row(fast.d, row, y);
      move_to(rel.d, -20, y);
      line_rel(rel.d, 350, 0);
    }
    expect_same(outcome(general), outcome(fast));
    expect_same(outcome(general), outcome(rel));
  }
}

}  // namespace
}  // namespace egadrv
