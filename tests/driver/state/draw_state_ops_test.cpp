#include "driver/state/draw_state_ops.h"

#include <gtest/gtest.h>

#include "driver/state/mapping.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;

TEST(SetColor, IndexGivesColourByteAndPlaneMask) {
  struct ColorCase {
    uint16_t index;
    uint8_t color;
    uint8_t plane_mask;
  };
  // Starting from the load-time state (colour 0x0F, plane mask 0xFF).
  const ColorCase cases[] = {
      {16, 0x0F, 0xFF}, {255, 0x0F, 0xFF},    {0, 0x00, 0x00},
      {9, 0x0F, 0x03},  {0x0107, 0x0F, 0x03}, {15, 0x0F, 0x03},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.index);
    DriverFixture f;
    set_color(f.d, c.index);
    EXPECT_EQ(f.d.draw.color, c.color);
    EXPECT_EQ(f.d.raster.plane_mask, c.plane_mask);
  }
}

TEST(SetColor, AnIndexAbove15KeepsAnEarlierColour) {
  DriverFixture f;
  set_color(f.d, 0);
  set_color(f.d, 0x10);
  EXPECT_EQ(f.d.draw.color, 0);
  EXPECT_EQ(f.d.raster.plane_mask, 0);
}

TEST(MoveRel, WrapsAt16Bits) {
  DriverFixture f;
  move_to(f.d, 1, -5);
  move_rel(f.d, 32767, -32768);
  EXPECT_EQ(f.d.draw.current_x, -32768);
  EXPECT_EQ(f.d.draw.current_y, 32763);
}

TEST(SaveRestore, RestoresEverythingSavedAndRecomputesThePlaneMask) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_color(f.d, 0);
  set_zoom(f.d, 3);
  set_clip_window(f.d, -1, -2, 3, 4);
  set_origin(f.d, 5, 6);
  move_to(f.d, 7, 8);
  save_state(f.d);
  set_color(f.d, 1);
  set_zoom(f.d, 1);
  set_clip_window(f.d, 0, 0, 639, 349);
  set_origin(f.d, 0, 0);
  move_to(f.d, 0, 0);
  restore_state(f.d);
  const DrawState& s = f.d.draw;
  EXPECT_EQ(s.color, 0);
  EXPECT_EQ(f.d.raster.plane_mask, 0);
  EXPECT_EQ(s.zoom, 3);
  EXPECT_EQ(s.clip_xmin, -1);
  EXPECT_EQ(s.clip_ymin, -2);
  EXPECT_EQ(s.clip_xmax, 3);
  EXPECT_EQ(s.clip_ymax, 4);
  EXPECT_EQ(s.origin_x, 5);
  EXPECT_EQ(s.origin_y, 6);
  EXPECT_EQ(s.current_x, 7);
  EXPECT_EQ(s.current_y, 8);
}

TEST(SaveRestore, RestoreBeforeAnySaveGivesTheLoadTimeValues) {
  DriverFixture f;
  set_color(f.d, 0);
  move_to(f.d, 9, 9);
  restore_state(f.d);
  EXPECT_EQ(f.d.draw.color, 0x0F);
  EXPECT_EQ(f.d.raster.plane_mask, 0x03);  // recomputed from colour byte 0x0F
  EXPECT_EQ(f.d.draw.zoom, 1);
  EXPECT_EQ(f.d.draw.current_x, 0);
}

// The saved divisor comes back without a rebuild: points go on mapping by
// the divisor the table was last built for.
TEST(SaveRestore, ZoomAndTableZoomStayApart) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_clip_window(f.d, 0, 0, 3000, 3000);
  set_zoom(f.d, 4);
  save_state(f.d);
  set_zoom(f.d, 2);
  restore_state(f.d);
  EXPECT_EQ(f.d.draw.zoom, 4);
  EXPECT_EQ(f.d.draw.table_zoom, 2);
  EXPECT_EQ(map_x(f.d, 10), 5);
  EXPECT_EQ(map_x(f.d, 1279), 639);
  // Past the range built for 2 the mapping goes on by 2 and reads nothing.
  EXPECT_EQ(map_x(f.d, 2000), 1000);
  set_zoom(f.d, 4);  // now it rebuilds
  EXPECT_EQ(f.d.draw.table_zoom, 4);
  EXPECT_EQ(map_x(f.d, 10), 2);
}

}  // namespace
}  // namespace egadrv
