/*
 * Checks the adapter set-up routines in two ways: by the port writes they make, in order, and by
 * the effect of the load-time draw mode on the emulated planes. The frame buffer's address and
 * mask tables, which need no driver, are checked as plain values.
 */
#include "driver/raster/adapter_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/raster/frame_buffer.h"
#include "support/driver_fixture.h"
#include "support/trace_text.h"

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
  // Neither value is the load-time one (0xFF and 0x10), so a set-up that ignored the raster state
  // would write the wrong bytes.
  d.raster.plane_mask = 0x03;
  d.raster.raster_op = 0x18;
  EXPECT_EQ(ports_after(apply_draw_mode), testing::draw_mode_ports(0x03, 0x18));
  EXPECT_EQ(ports_after(select_xor), testing::xor_ports(0x18));
  EXPECT_EQ(ports_after(reset_write_mode), testing::reset_write_mode_ports());
  EXPECT_EQ(ports_after(select_latch_copy), testing::latch_copy_ports(0x03));
  EXPECT_EQ(ports_after(enable_draw_planes), testing::draw_planes_ports(0x03));
  EXPECT_EQ(ports_after(select_clear_mode), testing::clear_mode_ports());
}

TEST_F(SetupFixture, LoadTimeDrawModeWritesAllPlanesWithOr) {
  apply_draw_mode(d);
  EXPECT_EQ(adapter().map_mask(), 0x0F);  // 0xFF: every plane the adapter has
  EXPECT_EQ(adapter().function_select(), 0x10);
  // The read fills the adapter's latches, which the OR function combines with the next byte
  // written; over zeroed planes 0x81 comes out unchanged.
  adapter().read(0);
  adapter().write(0, 0x81);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(adapter().plane_byte(p, 0), 0x81);
}

// The last pixel shows the arithmetic: 349 * 80 + 639 / 8 = 27920 + 79 = 27999, with bit 639 & 7 =
// 7, mask 0x01. A left mask covers pixel k to the end of its byte, a right mask the start of the
// byte to pixel k.
TEST(FrameBufferLayout, TablesAndPixelAddresses) {
  EXPECT_EQ(row_start(0), 0);
  EXPECT_EQ(row_start(1), 80);
  EXPECT_EQ(row_start(349), 27920);
  EXPECT_EQ(pixel_address(639, 349), 27999);
  EXPECT_EQ(pixel_bits[639 & 7], 0x01);
  EXPECT_EQ(pixel_address(0, 0), 0);
  EXPECT_EQ(pixel_bits[0], 0x80);
  const uint8_t bits[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  const uint8_t left[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  const uint8_t right[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pixel_bits[k], bits[k]);
    EXPECT_EQ(left_masks[k], left[k]);
    EXPECT_EQ(right_masks[k], right[k]);
  }
}

}  // namespace
}  // namespace egadrv
