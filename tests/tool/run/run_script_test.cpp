/*
 * Checks how a script run turns into printed lines, trace events, errors and memory contents. Most
 * tests pass script text to run_script and read the ScriptResult: the output text, the error, and
 * the host, which stays available after the run for inspecting its machine. A run parses the whole
 * script first, then performs the handshake, then calls the slots in order, and the tests pin what
 * is left behind when it stops at each of these stages. The formatting of a result line is tested
 * on its own, with made-up call results.
 */
#include "egadrv/run/run_script.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "driver/interface/slot_id.h"
#include "host/hex_text.h"
#include "host/image_layout.h"
#include "host/mz_image.h"
#include "tool/tool_test_support.h"

namespace egadrv::tool {
namespace {

RunOptions traced() {
  RunOptions options;
  options.trace = true;
  return options;
}

RunOptions named(const std::string& name) {
  RunOptions options;
  options.script_name = name;
  return options;
}

TEST(ResultLine, PrintsTheResultThenEachOutPointerByItsName) {
  // Pairs the values with the slot's out-pointers in argument order, skipping the other arguments.
  // The list must hold at least one triple for each out-pointer, because the iterator is not
  // checked against the end.
  const auto outs_of = [](Slot slot, std::initializer_list<std::array<uint16_t, 3>> values) {
    std::vector<OutValue> outs;
    const SlotInfo& info = slot_info(slot_number(slot));
    auto value = values.begin();
    for (uint8_t i = 0; i < info.arg_count; ++i) {
      if (!is_out(info.args[i].kind)) continue;
      OutValue out{info.args[i]};
      std::copy(value->begin(), value->end(), out.words);
      outs.push_back(out);
      ++value;
    }
    return outs;
  };
  // The results carry extra words to show what is left out: get_color prints only the low byte of
  // 0x120F, get_zoom ignores the second word, and get_screen_limits drops 0x1111 and prints only
  // its outs. For get_work_buffer the second word is the segment and comes first in the line. A
  // slot with nothing to report gives an empty line.
  const struct {
    Slot slot;
    host::CallResult result;
    std::vector<OutValue> outs;
    const char* line;
  } cases[] = {
      {Slot::open_display,
       {0, 0x1234},
       outs_of(Slot::open_display, {{0x9876, 0, 0}, {0x08, 0, 0}}),
       "open_display -> 0x0000 buffer=0x9876 error=0x08"},
      {Slot::get_work_buffer, {0x0010, 0x9000}, {}, "get_work_buffer -> 0x9000:0x0010"},
      {Slot::get_color, {0x120F, 0}, {}, "get_color -> 0x0f"},
      {Slot::get_zoom, {0x0003, 0xFFFF}, {}, "get_zoom -> 0x0003"},
      {Slot::get_screen_limits,
       {0x1111, 0},
       outs_of(Slot::get_screen_limits, {{639, 0, 0}, {349, 0, 0}}),
       "get_screen_limits -> max_x=0x027f max_y=0x015d"},
      {Slot::capture_rows,
       {},
       outs_of(Slot::capture_rows, {{0, 0x9000, 80}}),
       "capture_rows -> offset=0x0000 segment=0x9000 bytes_per_row=0x0050"},
      {Slot::line, {0x5555, 0x5555}, {}, ""},
      {Slot::set_xor_mode_alt, {}, {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(result_line(slot_info(slot_number(c.slot)), c.result, c.outs), c.line);
}

TEST(RunScript, InitPrintsTheLoadRequestAndWhatTheDriverPrinted) {
  const ScriptResult r = run_script("init 0xA55B\nno_op 1 2 3\ncall 48\nset_or_mode\n", ".");
  ASSERT_TRUE(r.ok()) << r.error();
  // The load segment is the host's choice, so the expected text takes it from the host of this
  // run.
  const std::string segment = host::hex_digits(r.host->load_segment(), 4);
  EXPECT_EQ(r.output, "init -> 0x0452 interface_code=0x000d table_offset=0x0073 table_segment=0x" +
                          segment +
                          " signature=0xa55b device_word=0x0002\n"
                          "dos: egadrv: EGA 640x350 monochrome display driver loaded\n");
}

TEST(RunScript, WithoutInitTheQuietHandshakeRunsFirst) {
  const ScriptResult r = run_script("no_op 1 2 3\n", ".", traced());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(r.host->initialised());
  EXPECT_TRUE(r.host->machine().trace.events().empty());  // 0xA55A asks for no notice
  // Even a script without statements performs the handshake.
  EXPECT_TRUE(run_script("", ".").host->initialised());
}

TEST(RunScript, TraceRecordsTheHandshakeCalls) {
  const ScriptResult r = run_script("init 0xA55B\nset_xor_mode\n", ".", traced());
  ASSERT_TRUE(r.ok()) << r.error();
  std::vector<std::string> lines;
  for (const auto& event : r.host->machine().trace.events())
    lines.push_back(pcmodel::Trace::format(event));
  // Trace lines write the segment in hex without padding, unlike the four digits of a result line.
  char segment[8];
  std::snprintf(segment, sizeof segment, "%x", r.host->load_segment());
  // DOS function 4Ah resizes the memory block, to the same 0x0452 that init returns, and function
  // 09h prints the notice.
  EXPECT_EQ(lines, (std::vector<std::string>{std::string("int 21 4a ") + segment + " 0452",
                                             std::string("int 21 09 ") + segment + " 0007"}));
}

TEST(RunScript, AHostRefusalIsReportedAtItsStatementAfterTheStatementsBefore) {
  // An image whose entry for slot 18 leads to no driver code: the CPU
  // refuses the call, and the error names that statement.
  host::MzImage image = host::build_driver_image();
  // This indexes the module itself, before serializing, so no file header is added to the offset.
  const size_t no_op_entry = image_entry_table_offset + 2 * slot_number(Slot::no_op);
  image.module[no_op_entry] = 0x01;
  image.module[no_op_entry + 1] = 0x01;
  const std::vector<uint8_t> file = image.serialize();
  RunOptions options = named("s.egs");
  options.image = file;
  // The blank line counts and the three spaces push the statement to column 4, hence 3:4 in the
  // error.
  const ScriptResult r = run_script("init 0xA55B\n\n   no_op 1 2 3\nset_or_mode\n", ".", options);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error().starts_with("s.egs:3:4: slot 18 (no_op): no driver code at ")) << r.error();
  // Output of the statements before the refused one is kept.
  EXPECT_NE(r.output.find("init -> 0x0452"), std::string::npos);
}

TEST(RunScript, AParseErrorRunsNothing) {
  const ScriptResult r = run_script("init 0xA55B\nno_op 1 2\n", ".", named("s.egs"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "s.egs:2:1: no_op takes 3 arguments (a b c), got 2");
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.host, nullptr);
}

TEST(RunScript, PlacesDataInTheHostsDataBlock) {
  using Bytes = std::vector<uint8_t>;
  // The bytes are as they must stand in memory: a plain string ends in a zero, a counted one
  // starts with its length, and words are stored low byte first, so -2 becomes FE FF.
  const struct {
    const char* statement;
    Bytes bytes;
  } cases[] = {
      {"draw_text 5 \"hi\" 1 2", {'h', 'i', 0}},
      {"draw_counted_text \"hi\" 1 2", {2, 'h', 'i'}},
      {"dot_pattern 2 [0x0102 -2]", {2, 1, 0xFE, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Built or not yet, the slot gets its datum placed first.
    const ScriptResult r = run_script(c.statement, ".");
    // Only the host is required here, not a successful run, since the datum is placed before the
    // slot is called.
    ASSERT_NE(r.host, nullptr);
    const pcmodel::Memory& memory = r.host->machine().memory;
    // The statement's only datum starts at offset 0 of the data segment.
    Bytes placed;
    for (uint16_t i = 0; i < c.bytes.size(); ++i)
      placed.push_back(memory.read8(r.host->data_segment(), i));
    EXPECT_EQ(placed, c.bytes);
  }
}

}  // namespace
}  // namespace egadrv::tool
