#include "driver/raster/adapter_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/raster/frame_buffer.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

struct SetupFixture : testing::DriverFixture, ::testing::Test {
  std::vector<std::string> ports_after(void (*setup)(Raster&)) {
    start_trace();
    setup(d);
    trace().set_enabled(false);
    return trace_lines();
  }
};

TEST_F(SetupFixture, EachSetUpWritesItsRegistersInOrder) {
  d.raster.plane_mask = 0x03;
  d.raster.raster_op = 0x18;
  using V = std::vector<std::string>;
  EXPECT_EQ(ports_after(apply_draw_mode),
            (V{"out 3c4 02", "out 3c5 03", "out 3ce 03", "out 3cf 18"}));
  EXPECT_EQ(ports_after(select_xor), (V{"out 3ce 03", "out 3cf 18"}));
  EXPECT_EQ(ports_after(reset_write_mode),
            (V{"out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 10"}));
  EXPECT_EQ(ports_after(select_latch_copy),
            (V{"out 3ce 05", "out 3cf 01", "out 3c4 02", "out 3c5 03"}));
  EXPECT_EQ(ports_after(enable_draw_planes), (V{"out 3c4 02", "out 3c5 03"}));
  EXPECT_EQ(ports_after(select_clear_mode), (V{"out 3ce 05", "out 3cf 00", "out 3ce 03",
                                               "out 3cf 08", "out 3c4 02", "out 3c5 0f"}));
}

TEST_F(SetupFixture, LoadTimeDrawModeWritesAllPlanesWithOr) {
  apply_draw_mode(d);
  EXPECT_EQ(adapter().map_mask(), 0x0F);  // 0xFF: every plane the adapter has
  EXPECT_EQ(adapter().function_select(), 0x10);
  adapter().read(0);
  adapter().write(0, 0x81);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(adapter().plane_byte(p, 0), 0x81);
}

TEST(FrameBufferLayout, TablesAndPixelAddresses) {
  EXPECT_EQ(row_start(0), 0);
  EXPECT_EQ(row_start(1), 80);
  EXPECT_EQ(row_start(349), 27920);
  EXPECT_EQ(pixel_address(639, 349), 27999);
  EXPECT_EQ(pixel_bits[639 & 7], 0x01);
  EXPECT_EQ(pixel_address(0, 0), 0);
  EXPECT_EQ(pixel_bits[0], 0x80);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(pixel_bits[k], 0x80 >> k);
    EXPECT_EQ(left_masks[k], 0xFF >> k);
    EXPECT_EQ(right_masks[k], (0xFF << (7 - k)) & 0xFF);
  }
}

}  // namespace
}  // namespace egadrv
