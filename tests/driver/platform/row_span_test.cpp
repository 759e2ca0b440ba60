#include "driver/platform/row_span.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/raster/frame_buffer.h"
#include "driver/raster/row_pattern.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

// A run of one scan line's pixels makes the accesses of the row pattern
// the raster layer writes for the same pixels: within one byte, across a
// byte boundary, whole bytes at either end or both, the whole scan line.
TEST(RowSpan, MakesTheRowPatternsAccesses) {
  const int16_t ends[] = {0, 1, 6, 7, 8, 9, 15, 16, 17, 63, 64, 300, 631, 632, 638, 639};
  for (int16_t x1 : ends)
    for (int16_t x2 : ends) {
      if (x2 < x1) continue;
      SCOPED_TRACE(std::to_string(x1) + ".." + std::to_string(x2));
      testing::DriverFixture span(testing::Start::drawing), pattern(testing::Start::drawing);
      span.start_trace();
      pattern.start_trace();
      write_row_span(span.pc, row_start(123), x1, x2);
      write_row(pattern.pc, row_start(123), row_pattern(x1, x2, 0x00));
      EXPECT_EQ(span.trace_lines(), pattern.trace_lines());
    }
}

}  // namespace
}  // namespace egadrv
