// The screen and buffer slots through the host's calling convention.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "host/host.h"

namespace egadrv::host {
namespace {

uint32_t far(FarPtr p) {
  return (uint32_t{p.segment} << 16) | p.offset;
}

struct LifecycleHost {
  Host host;
  FarPtr buffer, error;

  LifecycleHost() {
    host.init(0xA55A);
    buffer = host.reserve(2);
    error = host.reserve(1);
    host.machine().memory.write16(buffer.segment, buffer.offset, 0xBEEF);
    host.machine().memory.write8(error.segment, error.offset, 0x55);
  }
  uint16_t buffer_word() { return host.machine().memory.read16(buffer.segment, buffer.offset); }
  uint8_t error_byte() { return host.machine().memory.read8(error.segment, error.offset); }
  // Takes DOS memory until the largest free block has `paragraphs`.
  void leave_free(uint16_t paragraphs) {
    auto& dos = host.machine().dos;
    const uint16_t largest = dos.allocate(0xFFFF).largest;
    ASSERT_TRUE(dos.allocate(static_cast<uint16_t>(largest - paragraphs - 1)).ok);
  }
};

TEST(LifecycleScenario, OpenAndCloseThroughTheHost) {
  LifecycleHost h;
  h.host.machine().bios.preset(0x07, 1);
  EXPECT_EQ(h.host.call(0, {far(h.buffer), 4, far(h.error)}).ax, 0);
  EXPECT_EQ(h.error_byte(), 0);
  EXPECT_EQ(h.buffer_word(), h.host.driver().screen.work_buffer.segment);
  EXPECT_EQ(h.host.call(4, {}).dx, h.buffer_word());
  EXPECT_EQ(h.host.machine().bios.mode(), 0x0F);
  h.host.call(1, {});
  EXPECT_EQ(h.host.machine().bios.mode(), 0x07);
  EXPECT_EQ(h.host.machine().bios.page(), 1);
  EXPECT_EQ(h.host.call(4, {}).dx, 0);
}

TEST(LifecycleScenario, ErrorBytesWhenDosRefuses) {
  {
    SCOPED_TRACE("no room for the table: 8, nothing else");
    LifecycleHost h;
    h.leave_free(100);
    EXPECT_EQ(h.host.call(2, {far(h.buffer), 4, far(h.error)}).ax, 0);
    EXPECT_EQ(h.error_byte(), 8);
    EXPECT_EQ(h.buffer_word(), 0xBEEF);
    EXPECT_EQ(h.host.driver().draw.zoom_table, 0);
  }
  {
    SCOPED_TRACE("room for the table only: DOS's code for the buffer");
    LifecycleHost h;
    h.leave_free(161 + 2 + 0x300);
    EXPECT_EQ(h.host.call(2, {far(h.buffer), 2, far(h.error)}).ax, 0);
    EXPECT_EQ(h.error_byte(), 8);
    EXPECT_EQ(h.buffer_word(), 0xBEEF);
    EXPECT_NE(h.host.driver().draw.zoom_table, 0);
    EXPECT_EQ(h.host.call(4, {}).dx, 0);
  }
  {
    SCOPED_TRACE("open without room for the table: the screen opens, 0");
    LifecycleHost h;
    h.leave_free(0x500);
    EXPECT_EQ(h.host.call(0, {far(h.buffer), 20, far(h.error)}).ax, 0);
    EXPECT_EQ(h.error_byte(), 0);
    EXPECT_EQ(h.host.driver().draw.zoom_table, 0);
    EXPECT_EQ(h.host.machine().bios.mode(), 0x0F);
    h.host.call(10, {2});  // no table: the divisor is refused
    EXPECT_EQ(h.host.call(9, {}).ax, 1);
  }
}

}  // namespace
}  // namespace egadrv::host
