// The --capture output: the scan lines a host's capture_rows call left in
// the WorkBuffer, as a PBM.
#include <gtest/gtest.h>

#include "tool/tool_test_support.h"

namespace egadrv::tool {
namespace {

using testing::run_tool;
using testing::TempDir;

TEST(CaptureOutput, WritesTheCapturedScanLinesAsPbm) {
  TempDir dir;
  // Two lit pixels on screen line 341, captured from line 340 on: the last
  // ten lines, then zeros for the rest of the 20 asked for.
  dir.write("grab.egs",
            "open_display _ 1 _\nset_clip_window 0 0 639 349\nset_color 1\n"
            "fill_rect 0 341 1 341\ncapture_rows 340 20 _\n");
  const auto r = run_tool(dir, "run grab.egs --capture rows.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pbm = dir.read("rows.pbm");
  const std::string header = "P4\n640 20\n";
  ASSERT_EQ(pbm.size(), header.size() + 20 * 80);
  EXPECT_EQ(pbm.substr(0, header.size()), header);
  for (size_t i = header.size(); i < pbm.size(); ++i) {
    const size_t byte = i - header.size();
    EXPECT_EQ(static_cast<uint8_t>(pbm[i]), byte == 80 ? 0xC0 : 0x00) << "byte " << byte;
  }
}

// The file holds what the call copied, not what the WorkBuffer holds at
// the end: a thick arc drawn afterwards fills it with its span table.
TEST(CaptureOutput, HoldsTheRowsAsTheCallCopiedThem) {
  TempDir dir;
  const std::string grab =
      "open_display _ 1 _\nset_clip_window 0 0 639 349\nset_color 1\n"
      "fill_rect 0 0 639 3\nfill_rect 8 5 15 9\ncapture_rows 0 10 _\n";
  dir.write("grab.egs", grab);
  dir.write("after.egs", grab + "thick_arc 320 175 320 100 400 175 20 40\n");
  ASSERT_EQ(run_tool(dir, "run grab.egs --capture grab.pbm").status, 0);
  const auto r = run_tool(dir, "run after.egs --capture after.pbm -o after.png");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = dir.read("grab.pbm");
  ASSERT_EQ(expected.size(), std::string("P4\n640 10\n").size() + 10 * 80);
  EXPECT_EQ(expected[std::string("P4\n640 10\n").size()], '\xff');
  EXPECT_EQ(dir.read("after.pbm"), expected);
}

TEST(CaptureOutput, RefusedWithoutUsableRowsAndWritesNothing) {
  TempDir dir;
  dir.write("none.egs", "no_op 1 2 3\n");
  dir.write("nobuffer.egs", "capture_rows 0 10 _\n");
  dir.write("zero.egs", "open_display _ 1 _\ncapture_rows 0 0 _\n");
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {{"none.egs", "rows.pbm: the script made no capture_rows call\n"},
               {"nobuffer.egs", "rows.pbm: capture_rows had no WorkBuffer to fill\n"},
               {"zero.egs", "rows.pbm: capture_rows captured no scan lines\n"}};
  for (const Case& c : cases) {
    const auto r = run_tool(dir, std::string("run ") + c.script + " -o s.png --capture rows.pbm");
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(dir.exists("rows.pbm")) << c.script;
    EXPECT_FALSE(dir.exists("s.png")) << c.script;
  }
}

}  // namespace
}  // namespace egadrv::tool
