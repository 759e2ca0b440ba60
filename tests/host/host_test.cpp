#include "host/host.h"

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/frame/entry_table.h"
#include "driver/frame/image_layout.h"

namespace egadrv::host {
namespace {

TEST(HostSmoke, InitAndNoOp) {
  Host host;
  InitResult init = host.init(0xA55A);
  EXPECT_EQ(init.paragraphs, 0x452);
  EXPECT_EQ(init.request[0], 13);
  EXPECT_EQ(init.request[1], 0x73);
  EXPECT_EQ(init.request[2], host.load_segment());
  EXPECT_EQ(init.request[4], 2);
  host.call(18, {1, 2, 3});
  host.call(46, {});
  EXPECT_EQ(host.driver().raster.raster_op, 0x18);
}

}  // namespace
}  // namespace egadrv::host
