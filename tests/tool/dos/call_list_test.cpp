/*
 * Checks the two binary formats passed between the tool and its DOS host. Script text is parsed
 * and compiled into a call list, whose pushed words, segment marks and data are compared one by
 * one and then as serialised bytes. Results go the other way: hand-built bytes are parsed into the
 * handshake and the call records. The limits of both formats, such as 16-bit counts and records
 * cut short, are tested as well.
 */
#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dos_results.h"

#include <gtest/gtest.h>

#include <string>

#include "egadrv/script/script_parser.h"

namespace egadrv::tool {
namespace {

CallList compiled(std::string_view text) {
  return compile_calls(parse_script(text, std::nullopt));
}

// Low byte first, as the x86 stores words: 0xA55B becomes 5B A5.
std::string words(std::initializer_list<uint16_t> values) {
  std::string bytes;
  for (uint16_t v : values) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  }
  return bytes;
}

TEST(CallList, FarPointersArePushedSegmentFirstAndTheirSegmentWordsAreMarked) {
  // open_display's out pointers: segment, offset, then the zoom, then the
  // second pointer. Out storage is zeroed, each on its own paragraph.
  const CallList list = compiled("open_display _ 4 _\ndraw_text 20 \"Hi\" 8 9\n");
  ASSERT_EQ(list.calls.size(), 2u);
  const CompiledCall& open = list.calls[0];
  EXPECT_EQ(open.slot, 0);
  EXPECT_EQ(open.words, (std::vector<uint16_t>{0, 0x0000, 4, 0, 0x0010}));
  // Bit n marks words[n] as a segment to be filled in: bits 0 and 3 are the two segment words,
  // which are still 0 in the list.
  EXPECT_EQ(open.segment_mask, 0b01001);
  // The second out starts at offset 16 and needs one byte, hence 17.
  EXPECT_EQ(open.data, std::vector<uint8_t>(17, 0));
  ASSERT_EQ(open.outs.size(), 2u);
  EXPECT_EQ(open.outs[0].second, 0x0000);
  EXPECT_EQ(open.outs[1].second, 0x0010);

  const CompiledCall& text = list.calls[1];
  EXPECT_EQ(text.words, (std::vector<uint16_t>{20, 0, 0x0000, 8, 9}));
  EXPECT_EQ(text.segment_mask, 0b00010);
  EXPECT_EQ(text.data, (std::vector<uint8_t>{'H', 'i', 0}));
  EXPECT_EQ(text.at.line, 2);
}

TEST(CallList, TheSignatureIsInitsOrTheQuietOne) {
  EXPECT_EQ(compiled("no_op 1 2 3\n").signature, 0xA55A);
  EXPECT_FALSE(compiled("no_op 1 2 3\n").printed_init);
  const CallList announced = compiled("init 0x1234\nno_op 1 2 3\n");
  EXPECT_EQ(announced.signature, 0x1234);
  EXPECT_TRUE(announced.printed_init);
  // The init line only supplies the signature; it is not a call of its own.
  EXPECT_EQ(announced.calls.size(), 1u);
}

TEST(CallList, SerialisesAsTheDosHostReadsIt) {
  const std::string bytes =
      serialize_call_list(compiled("init 0xA55B\nset_color 3\ndraw_text 1 \"A\" 2 3\n"));
  // Each record is the slot, the number of words, the segment mask, the words, the data size and
  // the data. For draw_text that is slot 33, 5 words, mask 0b10, then 1 0 0 2 3, and 2 bytes of
  // data.
  const std::string expected = "EGCL" + words({1, 0xA55B, 2}) +  // header
                               words({8, 1, 0, 3, 0}) +          // set_color 3, no data
                               words({33, 5, 0b10, 1, 0, 0, 2, 3, 2}) + std::string("A\0", 2);
  EXPECT_EQ(bytes, expected);
}

TEST(CallList, AStatementWithAFullBlockIsTooMuchForTheDosHost) {
  // 65,536 bytes fit the model host's block but not one DOS read.
  Script script;
  // Built by hand, which spares the test a script with 65,536 numbers. The block is one byte over
  // the 65,535 that a 16-bit size can express.
  Statement s;
  s.slot = 27;
  s.at = {3, 1};
  s.args.push_back({Argument::Kind::value, {3, 13}, 1, {}});
  s.args.push_back({Argument::Kind::datum, {3, 15}, 0, std::vector<uint8_t>(65536, 1)});
  script.statements.push_back(s);
  try {
    compile_calls(script);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.at.line, 3);
    EXPECT_NE(std::string(e.what()).find("65535"), std::string::npos) << e.what();
  }
}

// The list counts its calls in a word: 65,535 calls are written and read
// back as that many, one more is an error at the statement that is one too
// many (the `init` line takes no place in the count).
TEST(CallList, HoldsAtMostAsManyCallsAsItsCountWordCounts) {
  std::string text = "init 0xA55B\n";
  for (int i = 0; i < 0xFFFF; ++i)
    text += "no_op 1 2 3\n";
  const std::string bytes = serialize_call_list(compiled(text));
  // The count follows the 4 letters and two words, so it starts at byte 8.
  EXPECT_EQ(bytes.substr(8, 2), words({0xFFFF}));
  text += "set_color 1\n";
  try {
    compiled(text);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.at.line, 0xFFFF + 2);
    EXPECT_NE(std::string(e.what()).find("at most 65535"), std::string::npos) << e.what();
  }
}

TEST(DosResults, ReadsTheHandshakeAndEveryWholeCallRecord) {
  // The last two words are one 32-bit console position, low word first: 0x0040, 0 gives 0x40.
  const std::string head =
      "EGRS" + words({1, 0x0B9D, 13, 0x73, 0x124A, 0xA55B, 2, 0x124A, 0x0249, 0, 0x0040, 0});
  const std::string first = words({0, 0, 0xBEEF, 0, 0x0040, 0, 3}) + std::string("\x12\x34\x08", 3);
  const std::string second = words({18, 7, 8, kFaultSp | kFaultDirection, 0xFFFF, 0xFFFF, 0});
  // It announces 4 bytes of data and has 2. Such a record is dropped without an error, so the
  // calls before it can still be used.
  const std::string cut = words({5, 1, 2, 0, 0, 0, 4}) + "ab";  // its data cut short

  const DosResults r = parse_results(head + first + second + cut);
  EXPECT_EQ(r.init_result, 0x0B9D);
  EXPECT_EQ(r.request[2], 0x124A);
  EXPECT_EQ(r.load_segment, 0x124A);
  EXPECT_EQ(r.data_segment, 0x0249);
  EXPECT_EQ(r.init_console_position, 0x40u);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0].dx, 0xBEEF);
  EXPECT_EQ(r.calls[0].data, (std::vector<uint8_t>{0x12, 0x34, 0x08}));
  EXPECT_EQ(r.calls[1].slot, 18);
  EXPECT_EQ(r.calls[1].console_position, kNoConsole);
  EXPECT_EQ(fault_names(r.calls[1].faults), "SP, DF");

  // A header cut short throws, unlike a cut record: 20 of its 28 bytes are not enough. The next
  // line replaces the word after the letters, 1, by 2, which is refused too.
  EXPECT_THROW(parse_results(head.substr(0, 20)), std::runtime_error);
  EXPECT_THROW(parse_results("EGRS" + words({2}) + head.substr(6)), std::runtime_error);
}

}  // namespace
}  // namespace egadrv::tool
