#include "driver/raster/row_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"

namespace egadrv {
namespace {

using pcmodel::TraceEvent;

constexpr uint8_t kStale = 0xEE;  // what the WorkBuffer held before

// Planes the capture must read (p and 2 + p, p the offset's parity) hold
// different bits; the two it must not read are all ones.
uint8_t low_plane(uint32_t o) {
  return static_cast<uint8_t>((o * 5 + (o >> 7)) & 0x0F);
}
uint8_t high_plane(uint32_t o) {
  return static_cast<uint8_t>((o * 3 + (o >> 5)) & 0xF0);
}

class RowCaptureTest : public testing::HostFixture, public ::testing::Test {
 protected:
  RowCaptureTest() : HostFixture(testing::Start::loaded) {
    for (uint32_t o = 0; o < 28000; ++o) {
      const auto offset = static_cast<uint16_t>(o);
      const int p = static_cast<int>(o & 1);
      adapter().set_plane_byte(p, offset, low_plane(o));
      adapter().set_plane_byte(2 + p, offset, high_plane(o));
      adapter().set_plane_byte(1 - p, offset, 0xFF);
      adapter().set_plane_byte(3 - p, offset, 0xFF);
    }
    info = reserve(6);
    for (uint16_t i = 0; i < 6; i += 2)
      memory().write16(info.segment, info.offset + i, 0x5A5A);
  }

  // Gives the driver a WorkBuffer full of stale bytes.
  uint16_t make_buffer() {
    const uint16_t segment = machine().dos.allocate(0x400).value;
    d().screen.work_buffer.segment = segment;
    for (uint32_t i = 0; i < 16384; ++i)
      memory().write8(segment, static_cast<uint16_t>(i), kStale);
    return segment;
  }

  void capture(uint16_t first, uint16_t count) { call(Slot::capture_rows, {first, count, info}); }

  std::vector<uint16_t> info_words() {
    return {memory().read16(info.segment, info.offset),
            memory().read16(info.segment, static_cast<uint16_t>(info.offset + 2)),
            memory().read16(info.segment, static_cast<uint16_t>(info.offset + 4))};
  }

  // The captured byte i of line `line` in the buffer as it should be.
  static uint8_t screen_byte(uint32_t line, uint32_t i) {
    const uint32_t o = 80 * line + i;
    return static_cast<uint8_t>(low_plane(o) | high_plane(o));
  }

  size_t vram_reads() { return trace_count(TraceEvent::Kind::vram_read); }

  FarPtr info{};
};

TEST_F(RowCaptureTest, LastLinesAndTheZeroedRemainder) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const uint16_t segment = make_buffer();
  capture(340, 20);
  EXPECT_EQ(info_words(), (std::vector<uint16_t>{0, segment, 80}));
  for (uint32_t line = 0; line < 20; ++line)
    for (uint32_t i = 0; i < 80; ++i) {
      const uint8_t expected = line < 10 ? screen_byte(340 + line, i) : 0;
      ASSERT_EQ(memory().read8(segment, static_cast<uint16_t>(80 * line + i)), expected)
          << "buffer line " << line << " byte " << i;
    }
  EXPECT_EQ(memory().read8(segment, 1600), kStale);
}

TEST_F(RowCaptureTest, OneLineReadsEachByteOfItTwiceInPlaneOrder) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const uint16_t segment = make_buffer();
  start_trace();
  capture(0, 1);
  const std::vector<std::string> lines = trace_lines();

  // write mode 0 and OR, Map Mask 3, then per byte plane 2 + p and plane p
  const std::vector<std::string> head = {
      "out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 10", "out 3c4 02", "out 3c5 03",
      "out 3ce 04", "out 3cf 02", "rd 0",       "out 3ce 04", "out 3cf 00", "rd 0",
      "out 3ce 04", "out 3cf 03", "rd 1",       "out 3ce 04", "out 3cf 01", "rd 1",
  };
  ASSERT_EQ(lines.size(), 6 + 80 * 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(lines.back(), "rd 4f");
  EXPECT_EQ(adapter().read_map_select(), 1);  // left as the last byte set it

  for (uint32_t i = 0; i < 80; ++i)
    EXPECT_EQ(memory().read8(segment, static_cast<uint16_t>(i)), screen_byte(0, i)) << i;
  EXPECT_EQ(memory().read8(segment, 80), kStale);
}

struct LimitCase {
  const char* what;
  uint16_t first, count;
  uint16_t lines_read;    // screen lines copied from `first` on
  uint16_t bytes_zeroed;  // buffer bytes after them set to 0
};

// Counts and first lines outside 1..204 and 0..349: the buffer is written
// no further than 204 lines, lines off the screen come back as zeros.
TEST_F(RowCaptureTest, CountsAndFirstLinesOutOfRange) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const LimitCase cases[] = {
      {"count 0", 10, 0, 0, 0},
      {"count 205 is cut to 204", 0, 205, 204, 0},
      {"count 0xFFFF is cut to 204", 100, 0xFFFF, 204, 0},
      {"204 lines from 300", 300, 204, 50, 154 * 80},
      {"first line 349", 349, 204, 1, 203 * 80},
      {"first line 350", 350, 3, 0, 3 * 80},
      {"first line 0xFFFF", 0xFFFF, 2, 0, 2 * 80},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const uint16_t segment = make_buffer();
    start_trace();
    capture(c.first, c.count);
    trace().set_enabled(false);
    EXPECT_EQ(info_words(), (std::vector<uint16_t>{0, segment, 80}));
    EXPECT_EQ(vram_reads(), 2u * 80 * c.lines_read);
    const uint32_t copied = 80u * c.lines_read;
    for (uint32_t i = 0; i < 16384; ++i) {
      const uint8_t got = memory().read8(segment, static_cast<uint16_t>(i));
      const uint8_t expected = i < copied                    ? screen_byte(c.first + i / 80, i % 80)
                               : i < copied + c.bytes_zeroed ? 0
                                                             : kStale;
      ASSERT_EQ(got, expected) << "buffer byte " << i;
    }
    machine().dos.free(segment);
  }
}

TEST_F(RowCaptureTest, WithoutAWorkBufferNothingIsCaptured) {
  // Segment 0 is where a missing buffer would point: it must stay untouched.
  for (uint16_t i = 0; i < 1024; ++i)
    memory().write8(0, i, kStale);
  start_trace();
  capture(0, 10);
  EXPECT_EQ(info_words(), (std::vector<uint16_t>{0, 0, 80}));
  EXPECT_EQ(vram_reads(), 0u);
  for (uint16_t i = 0; i < 1024; ++i)
    ASSERT_EQ(memory().read8(0, i), kStale) << i;
}

}  // namespace
}  // namespace egadrv
