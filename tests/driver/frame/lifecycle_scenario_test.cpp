// The screen and buffer slots through the host's calling convention.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "support/host_fixture.h"

namespace egadrv::host {
namespace {

// The driver loaded and initialised, with marks in the buffer word and the
// error byte so that a slot that leaves them alone shows.
struct LifecycleHost : testing::HostFixture {
  FarPtr buffer = buffer_out(), error = error_out();

  LifecycleHost() : HostFixture(testing::Start::loaded) {
    memory().write16(buffer.segment, buffer.offset, 0xBEEF);
    memory().write8(error.segment, error.offset, 0x55);
  }
};

TEST(LifecycleScenario, OpenAndCloseThroughTheHost) {
  LifecycleHost h;
  h.machine().bios.preset(0x07, 1);
  EXPECT_EQ(h.call(Slot::open_display, {h.buffer, 4, h.error}).ax, 0);
  EXPECT_EQ(h.error_byte(), 0);
  EXPECT_EQ(h.buffer_word(), h.d().screen.work_buffer.segment);
  EXPECT_EQ(h.call(Slot::get_work_buffer).dx, h.buffer_word());
  EXPECT_EQ(h.machine().bios.mode(), 0x0F);
  h.call(Slot::close_display);
  EXPECT_EQ(h.machine().bios.mode(), 0x07);
  EXPECT_EQ(h.machine().bios.page(), 1);
  EXPECT_EQ(h.call(Slot::get_work_buffer).dx, 0);
}

TEST(LifecycleScenario, ErrorBytesWhenDosRefuses) {
  {
    SCOPED_TRACE("no room for the table: 8, nothing else");
    LifecycleHost h;
    h.leave_free(100);
    EXPECT_EQ(h.call(Slot::acquire_buffers, {h.buffer, 4, h.error}).ax, 0);
    EXPECT_EQ(h.error_byte(), 8);
    EXPECT_EQ(h.buffer_word(), 0xBEEF);
    EXPECT_EQ(h.d().draw.zoom_table, 0);
  }
  {
    SCOPED_TRACE("room for the table only: DOS's code for the buffer");
    LifecycleHost h;
    h.leave_free(161 + 2 + 0x300);
    EXPECT_EQ(h.call(Slot::acquire_buffers, {h.buffer, 2, h.error}).ax, 0);
    EXPECT_EQ(h.error_byte(), 8);
    EXPECT_EQ(h.buffer_word(), 0xBEEF);
    EXPECT_NE(h.d().draw.zoom_table, 0);
    EXPECT_EQ(h.call(Slot::get_work_buffer).dx, 0);
  }
  {
    SCOPED_TRACE("open without room for the table: the screen opens, 0");
    LifecycleHost h;
    h.leave_free(0x500);
    EXPECT_EQ(h.call(Slot::open_display, {h.buffer, 20, h.error}).ax, 0);
    EXPECT_EQ(h.error_byte(), 0);
    EXPECT_EQ(h.d().draw.zoom_table, 0);
    EXPECT_EQ(h.machine().bios.mode(), 0x0F);
    h.call(Slot::set_zoom, {2});  // no table: the divisor is refused
    EXPECT_EQ(h.call(Slot::get_zoom).ax, 1);
  }
}

}  // namespace
}  // namespace egadrv::host
