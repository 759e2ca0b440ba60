/*
 * Checks the host call that plots a base point and further dots given as offsets from it. The
 * fixture loads the driver, sets the clip window and current point directly, writes the pairs to
 * host memory and calls the slot with a count and a far pointer. One test compares the lit pixels,
 * the other the port and memory accesses recorded in the trace.
 */
#include "driver/state/dot_pattern.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"

namespace egadrv {
namespace {

using Dots = std::vector<std::pair<int, int>>;

class DotPatternTest : public testing::HostFixture, public ::testing::Test {
 protected:
  DotPatternTest() : HostFixture(testing::Start::loaded) {
    DrawState& s = d().draw;
    s.clip_xmax = 200;
    s.clip_ymax = 200;
    s.current_x = 7;
    s.current_y = 8;
  }

  // Places the pairs in host memory and calls the slot with `count`.
  void dots(int count, std::vector<std::pair<int, int>> pairs) {
    // Each coordinate goes out as a 16-bit word, low byte first: -5 becomes FB FF.
    std::vector<uint8_t> bytes;
    for (auto [x, y] : pairs)
      for (int v : {x, y}) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
      }
    const FarPtr at = place(bytes);
    call(Slot::dot_pattern, {count, at});
  }
};

struct DotCase {
  const char* what;
  // Independent of the number of pairs, so a list can hold more pairs than the call should use.
  int count;
  std::vector<std::pair<int, int>> pairs;
  Dots expected;
};

TEST_F(DotPatternTest, EndRulesAndOffsetsFromTheBase) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  const DotCase cases[] = {
      {"count 3 ends before the fourth pair",
       3,
       {{100, 100}, {5, 0}, {0, 5}, {7, 7}},
       {{100, 100}, {105, 100}, {100, 105}}},
      {"a (0, 0) pair ends the list",
       10,
       {{100, 100}, {5, 0}, {0, 0}, {7, 7}},
       {{100, 100}, {105, 100}}},
      {"count 1: the base only", 1, {{100, 100}, {5, 0}}, {{100, 100}}},
      {"count 0: the base only", 0, {{100, 100}, {5, 0}}, {{100, 100}}},
      {"a negative count: the base only", -3, {{100, 100}, {5, 0}}, {{100, 100}}},
      {"offsets are from the base, not the previous dot",
       4,
       {{50, 60}, {10, 0}, {10, 0}, {-10, -10}},
       {{40, 50}, {50, 60}, {60, 60}}},
      {"dots outside the window are left out",
       4,
       {{190, 10}, {20, 0}, {-200, 0}, {0, -11}},
       {{190, 10}}},
      {"a base outside the window, offsets inside",
       3,
       {{-5, 50}, {5, 0}, {10, 1}},
       {{0, 50}, {5, 51}}},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all the cases, so pixels left by the previous case would be taken for
    // this one's.
    clear();
    host.release_data();
    dots(c.count, c.pairs);
    EXPECT_EQ(lit(), c.expected);
    EXPECT_EQ(d().draw.current_x, 7);
    EXPECT_EQ(d().draw.current_y, 8);
  }
}

// The adapter is programmed once for the whole list, then each dot is one
// read and one write.
TEST_F(DotPatternTest, PreparesTheAdapterOnce) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  pcmodel::Trace& trace = machine().trace;
  trace.set_enabled(true);
  dots(3, {{8, 0}, {1, 0}, {0, 1}});
  std::vector<std::string> lines;
  for (const pcmodel::TraceEvent& e : trace.events())
    lines.push_back(pcmodel::Trace::format(e));
  // Four port writes set up the adapter, then the dots follow. (8, 0) is byte 1, bit 80; (9, 0) is
  // the same byte, bit 40; (8, 1) is byte 80 + 1 = 81, hex 51. The read must come first: it fills
  // the EGA latches that the write combines with.
  const std::vector<std::string> expected = {"out 3c4 02", "out 3c5 ff", "out 3ce 03", "out 3cf 10",
                                             "rd 1",       "wr 1 80",    "rd 1",       "wr 1 40",
                                             "rd 51",      "wr 51 80"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace egadrv
