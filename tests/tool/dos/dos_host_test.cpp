// The DOS host program under DOSBox with a stand-in driver whose slots keep
// or break the calling convention in known ways: what it checks, what it
// records and how it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dos_results.h"
#include "egadrv/dos/dos_script.h"
#include "egadrv/dos/dosbox_run.h"
#include "egadrv/script/script_parser.h"
#include "tool/dos/dosbox_skip.h"

namespace egadrv::tool {
namespace {

std::string broken_driver() {
  std::ifstream in(EGADRV_BROKEN_DRIVER, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DosHostProgram, RecordsWhatEachCallFailedToGiveBackAndCarriesOn) {
  SKIP_WITHOUT_DOSBOX();
  struct Case {
    const char* statement;
    uint16_t faults;
  };
  const Case cases[] = {
      {"get_screen_limits _ _", 0},
      {"get_color", 0},
      {"get_work_buffer", 0},
      {"no_op 1 2 3", kFaultSp},
      {"set_color 1", kFaultSi},
      {"set_zoom 1", kFaultDirection},
      {"set_origin 1 2", kFaultDs},
      {"move_to 1 2", kFaultEs},
      {"move_rel 1 2", kFaultBp},
      {"line_rel 1 2", kFaultDi | kFaultSi},
      {"set_cursor_style 0 0", kFaultFs | kFaultGs},
      {"set_clip_window 0 0 1 1", kFaultEsiHigh | kFaultEdiHigh | kFaultEbpHigh},
      {"get_color", 0},  // the host is itself again after all of them
  };
  std::string script;
  for (const Case& c : cases)
    script += std::string(c.statement) + "\n";
  const DosboxRun run =
      run_in_dosbox(compile_calls(parse_script(script, std::nullopt)), broken_driver());

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.status_line, "1 convention broken");
  const DosResults& r = run.results;
  EXPECT_EQ(r.init_result, 0x0100);
  EXPECT_EQ(r.init_faults, 0);
  EXPECT_EQ(r.request[0], 13);
  EXPECT_EQ(r.request[2], r.load_segment);  // the fix-up DOS's loader applied
  EXPECT_EQ(r.request[3], 0xA55A);
  ASSERT_EQ(r.calls.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(r.calls[i].faults, cases[i].faults) << cases[i].statement;
  // What the slots wrote and returned, through pointers into the host's
  // data block whose segment the host put in.
  EXPECT_EQ(r.calls[0].data, (std::vector<uint8_t>{0x7F, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0x5D, 0x01}));
  EXPECT_EQ(r.calls[1].ax & 0xFF, 0x5C);
  EXPECT_EQ(r.calls[2].ax, 0x1234);
  EXPECT_EQ(r.calls[2].dx, 0x5678);
  EXPECT_EQ(run.planes.size(), 4u * 65536);
}

TEST(DosHostProgram, TheFirstBrokenCallIsAnErrorAtItsStatement) {
  SKIP_WITHOUT_DOSBOX();
  const CallList list =
      compile_calls(parse_script("get_screen_limits _ _\nset_zoom 2\nget_color\n", std::nullopt));
  const DosScriptResult result = run_dos_script(list, broken_driver(), "s.egs", "BROKEN.DRV");
  EXPECT_EQ(result.output, "get_screen_limits -> max_x=0x027f max_y=0x015d\n");
  ASSERT_TRUE(result.failure);
  EXPECT_STREQ(result.failure->what(),
               "s.egs:2:1: slot 10 (set_zoom) broke the calling convention under DOS: DF not as "
               "the host left it");
}

TEST(DosHostProgram, AFileThatIsNoImageStopsItBeforeAnyCall) {
  SKIP_WITHOUT_DOSBOX();
  const CallList list = compile_calls(parse_script("get_color\n", std::nullopt));
  try {
    run_in_dosbox(list, std::string(64, 'x'));  // a header's worth, but no MZ
    FAIL() << "no error";
  } catch (const ToolError& e) {
    EXPECT_STREQ(e.what(), "dosbox: the DOS host program stopped: DRIVER.DRV is not an MZ image");
  }
}

}  // namespace
}  // namespace egadrv::tool
