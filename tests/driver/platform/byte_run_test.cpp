#include "driver/platform/byte_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver_fixture.h"

namespace egadrv {
namespace {

struct ByteRunCase {
  const char* name;
  uint16_t offset, count, stride;
};

// Whole bytes of a scan line, a column down the screen, a run that wraps at
// the end of video memory, one byte, and none.
const ByteRunCase runs[] = {{"row", 100, 40, 1},
                            {"column", 7, 350, 80},
                            {"wrap", 0xFFFE, 4, 1},
                            {"one", 27999, 1, 80},
                            {"none", 500, 0, 1}};

// The model's fast run over its packed planes makes exactly the plain run's
// accesses, in its order, and leaves the same planes.
TEST(ByteRun, TheModelRunIsThePlainRun) {
  for (const ByteRunCase& r : runs) {
    SCOPED_TRACE(r.name);
    testing::DriverFixture fast(testing::Start::drawing), plain(testing::Start::drawing);
    fast.start_trace();
    plain.start_trace();
    fast.pc.vram_read_write_run(r.offset, r.count, r.stride, 0x5A);
    read_write_byte_run(plain.pc, r.offset, r.count, r.stride, 0x5A);
    EXPECT_EQ(fast.trace_lines(), plain.trace_lines());
    EXPECT_EQ(fast.planes(), plain.planes());
  }
}

}  // namespace
}  // namespace egadrv
