/*
 * Checks that writing a row pattern reads and then writes each byte of a pixel run exactly once,
 * with the right mask. A model builds the expected accesses for the same run, and each is compared
 * with the trace of a fresh fixture.
 */
#include "driver/raster/row_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/raster/frame_buffer.h"
#include "support/driver_fixture.h"
#include "support/trace_text.h"

namespace egadrv {
namespace {

using testing::DriverFixture;

// Each byte holding pixels of x1..x2, left to right, read and then written
// with the mask of those pixels, XORed with flip.
std::vector<std::string> byte_by_byte(int16_t x1, int16_t x2, uint16_t row, uint8_t flip) {
  std::vector<std::string> lines;
  for (int c = x1 >> 3; c <= x2 >> 3; ++c) {
    // For pixels 5..9, byte 0 collects entries 5 to 7 of pixel_bits and byte 1 entries 0 and 1.
    uint8_t mask = 0;
    for (int x = c * 8; x < c * 8 + 8; ++x)
      if (x >= x1 && x <= x2) mask = static_cast<uint8_t>(mask | pixel_bits[x & 7]);
    const auto offset = static_cast<uint16_t>(row + c);
    lines.push_back(testing::read_line(offset));
    lines.push_back(testing::write_line(offset, static_cast<uint8_t>(mask ^ flip)));
  }
  return lines;
}

TEST(RowPattern, EachByteOfTheRunIsReadThenWrittenOnceWithItsPixels) {
  const uint16_t row = row_start(123);
  for (uint8_t flip : {uint8_t{0x00}, uint8_t{0xFF}}) {
    // These ranges pair every start bit with every end bit, in runs from one pixel to eight bytes.
    for (int16_t x1 = 0; x1 < 40; ++x1) {
      for (int16_t x2 = x1; x2 < 64; ++x2) {
        SCOPED_TRACE(std::to_string(x1) + ".." + std::to_string(x2) + " flip " +
                     std::to_string(flip));
        DriverFixture f;
        f.start_trace();
        write_row(f.pc, row, row_pattern(x1, x2, flip));
        EXPECT_EQ(f.trace_lines(), byte_by_byte(x1, x2, row, flip));
      }
    }
  }
  // Full width, both end bytes partial, and a run of whole bytes ending at the right edge.
  for (const auto& [x1, x2] : {std::pair<int16_t, int16_t>{0, 639}, {1, 638}, {600, 639}}) {
    DriverFixture f;
    f.start_trace();
    write_row(f.pc, row, row_pattern(x1, x2, 0x00));
    EXPECT_EQ(f.trace_lines(), byte_by_byte(x1, x2, row, 0x00));
  }
}

TEST(RowPattern, TheEmptyPatternWritesNothing) {
  DriverFixture f;
  f.start_trace();
  // A default pattern must cause no reads either, as the trace would show them.
  write_row(f.pc, 0, RowPattern{});
  EXPECT_TRUE(f.trace_lines().empty());
}

}  // namespace
}  // namespace egadrv
