#include "driver/raster/screen_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"
#include "support/trace_text.h"

namespace egadrv {
namespace {

using pcmodel::TraceEvent;

constexpr uint16_t kSaveBase = 28034;

// A driver behind the model host, with every offset's four planes holding
// distinct values so a copy that takes the wrong byte or plane shows.
class ScreenAreaTest : public testing::HostFixture, public ::testing::Test {
 protected:
  ScreenAreaTest() : HostFixture(testing::Start::loaded) {
    for (uint32_t o = 0; o < 65536; ++o)
      for (int p = 0; p < 4; ++p)
        adapter().set_plane_byte(p, static_cast<uint16_t>(o), original(p, o));
  }

  static uint8_t original(int plane, uint32_t offset) {
    return static_cast<uint8_t>(offset * 7 + (offset >> 8) + 0x40 * plane + 1);
  }

  AreaSaveState& area() { return d().area; }

  void save(int x1, int y1, int x2, int y2) { call(Slot::save_screen_area, {x1, y1, x2, y2}); }
};

struct AreaCase {
  int x1, y1, x2, y2;
  uint16_t offset, width, rows;
};

// The area each call saves, in order and out of it, on and off the screen.
// Whatever the corners, every byte read lies on the visible screen within
// the area's rows, and every byte written lies in the save region.
TEST_F(ScreenAreaTest, AreaGeometryAndTheBytesItTouches) {
  const AreaCase cases[] = {
      {0, 0, 639, 349, 0, 80, 350},       // the whole screen
      {13, 10, 20, 12, 801, 2, 3},        // x1 moves down to 8
      {0, 0, 7, 0, 0, 2, 1},              // one byte rounds up to two
      {20, 12, 13, 10, 801, 2, 3},        // corners swapped: the same area
      {-50, -5, 700, 400, 0, 80, 350},    // cut to the screen
      {632, 349, 639, 349, 27998, 2, 1},  // the last byte: start moves left
      {639, 5, 639, 5, 478, 2, 1},        // one pixel at the right edge
      {700, 400, 800, 500, 27998, 2, 1},  // wholly off: the nearest edge bytes
      {-9, -9, -1, -1, 0, 2, 1},          // wholly off to the upper left
      {100, 200, 107, 200, 16012, 2, 1},  // x1 moves to 96: two bytes
      {96, 0, 119, 0, 12, 4, 1},          // three bytes round up to four
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
    start_trace();
    save(c.x1, c.y1, c.x2, c.y2);
    trace().set_enabled(false);
    EXPECT_EQ(area().area_saved, 0xFF);
    EXPECT_EQ(area().area_offset, c.offset);
    EXPECT_EQ(area().area_width, c.width);
    EXPECT_EQ(area().area_rows, c.rows);

    const uint32_t bytes = uint32_t{c.width} * c.rows;
    uint32_t reads = 0, writes = 0;
    for (const TraceEvent& e : trace().events()) {
      if (e.kind == TraceEvent::Kind::vram_read) {
        const uint16_t row = static_cast<uint16_t>((e.address - c.offset) / 80);
        const uint16_t column = static_cast<uint16_t>((e.address - c.offset) % 80);
        EXPECT_LT(e.address, 28000);
        EXPECT_LT(row, c.rows) << "read " << e.address;
        EXPECT_LT(column, c.width) << "read " << e.address;
        EXPECT_EQ(e.address / 80, (c.offset + 80 * row) / 80) << "read crosses a line end";
        ++reads;
      } else if (e.kind == TraceEvent::Kind::vram_write) {
        EXPECT_GE(e.address, kSaveBase);
        EXPECT_LT(e.address, kSaveBase + bytes);
        ++writes;
      }
    }
    EXPECT_EQ(reads, bytes);
    EXPECT_EQ(writes, bytes);
  }
}

TEST_F(ScreenAreaTest, FullScreenSaveFillsExactlyTheSaveRegion) {
  save(0, 0, 639, 349);
  for (uint32_t i = 0; i < 28000; ++i) {
    ASSERT_EQ(adapter().plane_byte(0, static_cast<uint16_t>(kSaveBase + i)), original(0, i)) << i;
    ASSERT_EQ(adapter().plane_byte(1, static_cast<uint16_t>(kSaveBase + i)), original(1, i)) << i;
    // Only planes 0 and 1 are enabled for the copy.
    ASSERT_EQ(adapter().plane_byte(2, static_cast<uint16_t>(kSaveBase + i)),
              original(2, kSaveBase + i));
  }
  for (uint32_t o : {28033u, 56034u})
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(adapter().plane_byte(p, static_cast<uint16_t>(o)), original(p, o));
  // The screen is as it was, and the adapter stands in write mode 0 with OR.
  EXPECT_EQ(adapter().plane_byte(0, 12345), original(0, 12345));
  EXPECT_EQ(adapter().mode(), 0);
  EXPECT_EQ(adapter().function_select(), 0x10);
}

// Save (13, 10, 20, 12), draw over a band wider than it, restore: the area's
// planes 0 and 1 come back, the rest of the drawing stays.
TEST_F(ScreenAreaTest, RestorePutsBackTheAreaOnly) {
  save(13, 10, 20, 12);
  for (uint16_t y = 9; y <= 13; ++y)
    for (uint16_t o = static_cast<uint16_t>(80 * y); o < 80 * y + 4; ++o)
      for (int p = 0; p < 2; ++p)
        adapter().set_plane_byte(p, o, 0xFF);

  call(Slot::restore_screen_area);
  EXPECT_EQ(area().area_saved, 0);
  // Rows 9..13, bytes 0..3: 'o' put back, '#' still drawn over.
  const char* expected[] = {"####", "#oo#", "#oo#", "#oo#", "####"};
  for (uint16_t y = 9; y <= 13; ++y) {
    std::string row;
    for (uint16_t b = 0; b < 4; ++b) {
      const uint16_t o = static_cast<uint16_t>(80 * y + b);
      const bool back = adapter().plane_byte(0, o) == original(0, o) &&
                        adapter().plane_byte(1, o) == original(1, o);
      const bool drawn = adapter().plane_byte(0, o) == 0xFF && adapter().plane_byte(1, o) == 0xFF;
      row += back ? 'o' : drawn ? '#' : '?';
    }
    EXPECT_EQ(row, expected[y - 9]) << "line " << y;
  }

  // A second restore changes nothing, even after drawing over the area again.
  adapter().set_plane_byte(0, 801, 0x00);
  const std::vector<uint32_t> before = adapter().packed_planes();
  call(Slot::restore_screen_area);
  EXPECT_EQ(adapter().packed_planes(), before);
}

TEST_F(ScreenAreaTest, ASecondSaveReplacesTheFirst) {
  save(0, 0, 639, 349);
  save(0, 100, 15, 100);
  EXPECT_EQ(area().area_offset, 8000);
  for (int p = 0; p < 2; ++p)
    adapter().set_plane_byte(p, 0, 0xFF);
  for (int p = 0; p < 2; ++p)
    adapter().set_plane_byte(p, 8000, 0xFF);
  call(Slot::restore_screen_area);
  EXPECT_EQ(adapter().plane_byte(0, 0), 0xFF);  // the first area is lost
  EXPECT_EQ(adapter().plane_byte(0, 8000), original(0, 8000));
}

TEST_F(ScreenAreaTest, SaveAndRestoreProgramTheAdapterInOrder) {
  for (int p = 0; p < 4; ++p)
    adapter().set_plane_byte(p, 0, 0x12);
  for (int p = 0; p < 4; ++p)
    adapter().set_plane_byte(p, 1, 0x34);
  trace().set_enabled(true);
  save(0, 0, 7, 0);
  call(Slot::restore_screen_area);
  call(Slot::restore_screen_area);
  using testing::latch_copy_ports;
  using testing::reset_write_mode_ports;
  const testing::TraceLines expected = testing::joined({
      // save: two bytes copied to the save area
      latch_copy_ports(0x03),
      {"rd 0", "wr 6d82 12", "rd 1", "wr 6d83 34"},
      reset_write_mode_ports(),
      // restore: the bytes back
      latch_copy_ports(0x03),
      {"rd 6d82", "wr 0 12", "rd 6d83", "wr 1 34"},
      reset_write_mode_ports(),
      // a restore with nothing pending only sets the modes up and back
      latch_copy_ports(0x03),
      reset_write_mode_ports(),
  });
  EXPECT_EQ(trace_lines(), expected);
}

}  // namespace
}  // namespace egadrv
