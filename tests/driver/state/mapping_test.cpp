#include "driver/state/mapping.h"

#include <gtest/gtest.h>

#include "driver/frame/lifecycle.h"
#include "driver/raster/raster_line.h"
#include "driver/state/draw_state_ops.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;

TEST(Mapping, WindowRelativeValueLookedUpPlusOrigin) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 3);
  set_clip_window(f.d, -100, -100, 100, 100);
  set_origin(f.d, 10, 20);
  const WordPoint p = map_to_device(f.d, -95, -97);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);
  const WordPoint corner = map_to_device(f.d, -100, -100);
  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 20);
}

TEST(Mapping, ZoomTruncatesTowardTheWindowMinimum) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 4);
  set_clip_window(f.d, -6, 0, 100, 100);
  //                   x: -6 -5 -4 -3 -2 -1  0  1  2
  const int16_t expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 2};
  for (int16_t x = -6; x <= 2; ++x)
    EXPECT_EQ(map_x(f.d, x), expected[x + 6]) << "x " << x;
}

TEST(Mapping, ZoomOneSubtractsAndAdds) {
  DriverFixture f;  // no table at all
  set_clip_window(f.d, 100, 200, 700, 600);
  set_origin(f.d, -50, 3);
  EXPECT_EQ(map_x(f.d, 150), 0);
  EXPECT_EQ(map_y(f.d, 246), 49);
}

// Values past what the table was built for never read past the built
// entries: they go on by the divisor the table holds, so they land where an
// unbounded table would put them (here off the screen, where the raster
// layer writes nothing).
TEST(ZoomLookup, ValuesBeyondTheBuiltRangeContinueTheMapping) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);  // 2568 entries
  set_zoom(f.d, 4);            // 2560 built
  for (uint16_t i = 2560; i < 2568; ++i)
    f.set_entry(i, 7);  // stale contents beyond the built range
  EXPECT_EQ(zoom_lookup(f.d, 2559), 639);
  EXPECT_EQ(zoom_lookup(f.d, 2560), 640);
  EXPECT_EQ(zoom_lookup(f.d, 2567), 641);
  EXPECT_EQ(zoom_lookup(f.d, 40000), 10000);
  EXPECT_EQ(zoom_lookup(f.d, 65535), 16383);
}

TEST(ZoomLookup, WithoutATableOrBeforeAnyBuildValuesPassUnchanged) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 4);
  release_buffers(f.d);  // the zoom stays 4, the table is gone
  EXPECT_EQ(f.d.draw.zoom, 4);
  EXPECT_EQ(zoom_lookup(f.d, 100), 100);
  EXPECT_EQ(zoom_lookup(f.d, 65535), 65535);

  ASSERT_EQ(f.acquire(4), 0);  // a fresh table holds its first fill
  EXPECT_EQ(f.d.draw.table_zoom, table_zoom_none);
  EXPECT_EQ(zoom_lookup(f.d, 100), 100);
  EXPECT_EQ(zoom_lookup(f.d, 2567), 2567);
  EXPECT_EQ(zoom_lookup(f.d, 2568), 2568);  // beyond the block: not read
}

// Device coordinates past 32767 stop there instead of wrapping onto the
// screen from the left.
TEST(Mapping, DeviceCoordinatesDoNotWrap) {
  DriverFixture f;
  set_clip_window(f.d, -32768, -32768, 32767, 32767);
  set_origin(f.d, 1, 300);
  EXPECT_EQ(map_x(f.d, 32767), 32767);  // 65535 + 1 would wrap to 0
  EXPECT_EQ(map_y(f.d, -32768), 300);
  EXPECT_EQ(map_y(f.d, 32467), 32767);
  set_origin(f.d, -32768, 0);
  EXPECT_EQ(map_x(f.d, -32768), -32768);
  EXPECT_EQ(map_x(f.d, 32767), 32767);
}

TEST(PlotRel, PointsOnTheWindowEdgesAreDrawnAndOneUnitOutsideAreNot) {
  struct PlotCase {
    int16_t dx, dy;
    bool drawn;
  };
  const PlotCase cases[] = {
      {50, 0, true},  {51, 0, false},   // clip_xmax
      {0, -50, true}, {0, -51, false},  // clip_ymin
      {-50, 0, true}, {-51, 0, false},  // clip_xmin
      {0, 50, true},  {0, 51, false},   // clip_ymax
  };
  for (const PlotCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    DriverFixture f;
    set_clip_window(f.d, 0, 0, 100, 100);
    set_origin(f.d, 200, 100);
    move_to(f.d, 50, 50);
    prepare_plotting(f.d);
    plot_rel(f.d, c.dx, c.dy);
    const auto lit = f.lit();
    if (c.drawn) {
      ASSERT_EQ(lit.size(), 1u);
      EXPECT_EQ(lit[0], std::make_pair(250 + c.dx, 150 + c.dy));
    } else {
      EXPECT_TRUE(lit.empty());
    }
    EXPECT_EQ(f.d.draw.current_x, 50);
    EXPECT_EQ(f.d.draw.current_y, 50);
  }
}

TEST(PlotRel, AnInvertedWindowHoldsNoPoint) {
  DriverFixture f;
  set_clip_window(f.d, 10, 0, 0, 100);
  move_to(f.d, 5, 5);
  prepare_plotting(f.d);
  for (int16_t dx = -10; dx <= 10; ++dx)
    plot_rel(f.d, dx, 0);
  EXPECT_TRUE(f.lit().empty());
}

}  // namespace
}  // namespace egadrv
