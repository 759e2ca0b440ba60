/*
 * Checks the script parser from text to statements, without running any driver. The failing half
 * feeds parse_script faulty scripts through parse_error, which catches the ScriptError so that its
 * line, column and message can be compared. The accepting half reads the returned statements: the
 * slot picked, the number words, the out markers and the exact bytes made for each datum. Tests
 * that need PBM files write them into a TempDir and pass its path as the script's directory. Lines
 * and columns count from 1, and columns count characters, not bytes.
 */
#include "egadrv/script/script_parser.h"

#include <gtest/gtest.h>

#include "driver/interface/slot_id.h"
#include "egadrv/script/script_number.h"
#include "tool/tool_test_support.h"

namespace egadrv::tool {
namespace {

using testing::TempDir;

// One faulty script and where its error must point. The message is only a part of the full text,
// so a case can leave out the rest.
struct ErrorCase {
  const char* script;
  int line;
  int column;
  const char* message;
};

// Parses `script` with `dir` as its directory and returns the error.
ScriptError parse_error(const std::string& script, const std::filesystem::path& dir) {
  try {
    parse_script(script, dir);
  } catch (const ScriptError& e) {
    return e;
  }
  // ADD_FAILURE records the failure without leaving the function, so the placeholder error below
  // lets the caller go on with its remaining cases.
  ADD_FAILURE() << "no error for: " << script;
  return ScriptError({}, "");
}

TEST(ScriptParser, ReportsEachFaultWithItsPosition) {
  TempDir dir;
  dir.write("not.pbm", "P1\n1 1\n1\n");
  // 16 x 2 pixels need two bytes a row, four in all; three are given, so the file ends too early.
  dir.write("short.pbm", "P4\n16 2\n\xff\xff\xff");
  // One character more than a count byte can express.
  const std::string long_text(256, 'a');
  const std::string long_counted = "draw_counted_text \"" + long_text + "\" 1 2";
  std::string words = "dot_pattern 1 [";
  // 32769 words take 65538 bytes, one word past 64 KiB.
  for (int i = 0; i < 32769; ++i)
    words += "0 ";
  words += "]";
  // The position follows the kind of fault. Too few arguments point at the slot name, too many at
  // the first surplus one: in "no_op 1 2 3 4" that is column 13. A bad escape points at its
  // backslash, while an unterminated string or list points at its opening character. The '#' in
  // "<12 # 34>" starts a comment that swallows the closing '>'. The last case also fixes an order:
  // the surplus argument is reported although the third one is not a number, so the count is
  // checked before the values.
  const ErrorCase cases[] = {
      {"frobnicate 1", 1, 1, "unknown slot name 'frobnicate'"},
      {"No_op 1 2 3", 1, 1, "unknown slot name 'No_op'"},
      {"no_op 1 2", 1, 1, "no_op takes 3 arguments (a b c), got 2"},
      {"no_op 1 2 3 4", 1, 13, "no_op takes 3 arguments (a b c), got 4"},
      {"set_or_mode 1", 1, 13, "set_or_mode takes no arguments, got 1"},
      {"call 48 1", 1, 9, "slot 48 (set_xor_mode) takes no arguments, got 1"},
      {"call", 1, 1, "call needs a slot number"},
      {"call 52", 1, 6, "number out of range (0 to 51): '52'"},
      {"call line 1 2 3 4", 1, 6, "bad number 'line'"},
      {"no_op 1 zz 3", 1, 9, "bad number 'zz'"},
      {"no_op 0x 2 3", 1, 7, "bad number '0x'"},
      {"no_op 1 2 +3", 1, 11, "bad number '+3'"},
      {"no_op 1 2 1.5", 1, 11, "bad number '1.5'"},
      {"no_op 65536 2 3", 1, 7, "number out of range (-32768 to 65535): '65536'"},
      {"no_op -32769 2 3", 1, 7, "number out of range (-32768 to 65535): '-32769'"},
      {"no_op 99999999999999999999 2 3", 1, 7, "number out of range"},
      {"no_op _ 2 3", 1, 7, "argument 'a' needs a number, not '_'"},
      {"no_op \"x\" 2 3", 1, 7, "argument 'a' needs a number, not a string"},
      {"no_op 1 <00> 3", 1, 9, "argument 'b' needs a number, not a byte list"},
      {"open_display 5 1 _", 1, 14, "argument 'buffer' is written by the slot: give '_', not '5'"},
      {"open_display _ 1 \"e\"", 1, 18, "argument 'error' is written by the slot"},
      {"draw_text 5 hello 1 2", 1, 13, "argument 'text' needs a datum"},
      {"draw_text 5 _ 1 2", 1, 13,
       "argument 'text' needs a datum (\"text\", <bytes>, [words] or "
       "pbm:FILE), not '_'"},
      {"draw_text 5 \"abc 1 2", 1, 13, "unterminated string"},
      {"draw_text 5 \"abc\\", 1, 13, "unterminated string"},
      {"draw_text 5 \"a\\qb\" 1 2", 1, 15, "bad escape '\\q'"},
      {"draw_text 5 \"\\x4\" 1 2", 1, 14, "bad escape: \\x needs two hex digits"},
      {"draw_text 5 \"\xc3\xa9\" 1 2", 1, 14, "non-ASCII character in a string"},
      {"draw_text 5 \"a\"b 1 2", 1, 16, "expected white space after '\"'"},
      {"draw_text 5 a\"b\" 1 2", 1, 14, "unexpected '\"' after 'a'"},
      {long_counted.c_str(), 1, 19,
       "text too long for a CountedString: 256 characters (at most 255)"},
      {"dot_pattern 1 <12 3>", 1, 19, "bad byte '3' (two hex digits)"},
      {"dot_pattern 1 <12 34", 1, 15, "unterminated list: '<' without '>'"},
      {"dot_pattern 1 <12 # 34>", 1, 15, "unterminated list"},
      {"dot_pattern 1 [1 x]", 1, 18, "bad number 'x'"},
      {"dot_pattern 1 [70000]", 1, 16, "number out of range"},
      {"dot_pattern 1 <12>x", 1, 19, "expected white space after '>'"},
      {words.c_str(), 1, 15, "the data of this statement do not fit in the host's 64 KiB"},
      {"dot_pattern 1 pbm:missing.pbm", 1, 15,
       "cannot read PBM file 'missing.pbm': No such file or directory"},
      {"dot_pattern 1 pbm:not.pbm", 1, 15, "PBM file 'not.pbm': not a binary PBM (P4) file"},
      {"dot_pattern 1 pbm:short.pbm", 1, 15, "PBM file 'short.pbm': PBM file is truncated"},
      {"dot_pattern 1 pbm:", 1, 15, "pbm: needs a file name"},
      {"dot_pattern 1 pbm:\"\"", 1, 15, "pbm: needs a file name"},
      {"dot_pattern 1 pbm:\"a\\x00b\"", 1, 15, "pbm: a file name cannot hold \\x00"},
      {"dot_pattern 1 pbm:a\"b\"", 1, 20, "unexpected '\"' after 'pbm:a'"},
      {"\"hello\"", 1, 1, "expected a slot name, 'call' or 'init', got a string"},
      {"no_op 1 2 3\ninit 0xA55A", 2, 1, "init must be the first statement"},
      {"init", 1, 1, "init takes 1 argument (signature), got 0"},
      {"init 1 2", 1, 8, "init takes 1 argument (signature), got 2"},
      {"init _", 1, 6, "argument 'signature' needs a number, not '_'"},
      // Lines and columns: comments and blank lines count as lines; a tab and
      // a non-ASCII character are one column each.
      {"# set up\n\n\tno_op 1 2 x", 3, 12, "bad number 'x'"},
      {"no_op 1 2 \xc3\xa9\xc3\xa9 4", 1, 14, "got 4"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.script);
    const ScriptError e = parse_error(c.script, dir.path());
    EXPECT_EQ(e.at.line, c.line);
    EXPECT_EQ(e.at.column, c.column);
    // A substring search, since several cases give only a part of the message.
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// A huge piece of the script is quoted cut short, with its length; a
// short one whole.
TEST(ScriptParser, QuotesAHugePieceCutShort) {
  // Sizes far above anything a message could usefully repeat; 1 << 20 is the 1048576 in the
  // expected texts.
  const std::string digits(1'000'000, '9'), name(1 << 20, 'x');
  // A long piece keeps its first 40 bytes, followed by the dots and its full length in bytes.
  const std::string cut = "...' (", head_digits = "'" + digits.substr(0, 40) + cut;
  // The 40 bytes include a prefix: "0x" leaves room for 38 digits, and the length is 2 + 1000000 +
  // 1 = 1000003 with the final g. In the last case a two-byte character occupies bytes 40 and 41,
  // so only 39 bytes are kept, out of 39 + 2 + 10 = 51.
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"set_color " + digits,
       "number out of range (-32768 to 65535): " + head_digits + "1000000 bytes)"},
      {"set_color 0x" + digits + "g",
       "bad number '0x" + digits.substr(0, 38) + cut + "1000003 bytes)"},
      {name + " 1", "unknown slot name '" + name.substr(0, 40) + cut + "1048576 bytes)"},
      {"set_color 1 " + name + "\"",
       "unexpected '\"' after '" + name.substr(0, 40) + cut + "1048576 bytes)"},
      {"frobnicate", "unknown slot name 'frobnicate'"},
      // Not inside a character: the cut backs off to the start of one.
      {std::string(39, 'y') + "\xC3\xA9" + std::string(10, 'y'),
       "unknown slot name '" + std::string(39, 'y') + cut + "51 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 60));
    // Compares the whole message, because a substring match would not notice a piece quoted at
    // full length.
    EXPECT_EQ(parse_error(c.script + "\n", {}).what(), c.message);
  }
}

TEST(ScriptParser, RefusesWhatIsNotText) {
  using namespace std::string_literals;
  // The script is a std::string and the first case uses the s suffix, since a plain C string would
  // end at the NUL byte. Three cases put the bad bytes inside a comment: comments are checked as
  // text too. A carriage return is refused here because no line feed follows it.
  const struct {
    std::string script;
    int line;
    int column;
    const char* message;
  } cases[] = {
      {"no_op 1 2 3\n\0no_op 1 2 3"s, 2, 1, "not a text file: NUL byte"},
      {"no_op 1\xff 2 3", 1, 8, "not a text file: invalid UTF-8 byte 0xff"},
      {"# \xc0\x80", 1, 3, "invalid UTF-8 byte 0xc0"},      // an overlong NUL
      {"# \xed\xa0\x80", 1, 3, "invalid UTF-8 byte 0xed"},  // a surrogate
      {"# \xe2\x82", 1, 3, "invalid UTF-8 byte 0xe2"},      // cut short
      {"no_op 1 2 3\rno_op 1 2 3", 1, 12, "not a text file: control character U+000D"},
      {"no_op 1 2 3 \x1b[0m", 1, 13, "control character U+001B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ScriptError e = parse_error(c.script, ".");
    EXPECT_EQ(e.at.line, c.line);
    EXPECT_EQ(e.at.column, c.column);
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

TEST(ScriptParser, AcceptsCrLfLineEndsAByteOrderMarkAndComments) {
  // The byte order mark takes no column, so the first statement still starts at 1:1. The quote
  // inside the comment opens no string, the '#' inside the string opens no comment, and the last
  // line needs no line end.
  const Script s = parse_script(
      "\xEF\xBB\xBFno_op 1 2 3\r\n# comment \"unterminated\r\n\r\n  no_op 4 5 6 # done\r\n"
      "draw_text 1 \"a # b\" 0 0",
      ".");
  ASSERT_EQ(s.statements.size(), 3u);
  EXPECT_EQ(s.statements[0].at.line, 1);
  EXPECT_EQ(s.statements[0].at.column, 1);
  EXPECT_EQ(s.statements[1].at.line, 4);
  EXPECT_EQ(s.statements[1].at.column, 3);
  EXPECT_EQ(s.statements[1].args[2].value, 6);
  EXPECT_EQ(s.statements[2].args[1].bytes, (std::vector<uint8_t>{'a', ' ', '#', ' ', 'b', 0}));
}

TEST(ScriptParser, NumbersRunFromMinus32768To65535ModuloTheWord) {
  // Negative numbers wrap into the 16-bit word: -1 gives 0xFFFF, the same word as 65535, and -0x10
  // gives 0x10000 - 0x10 = 0xFFF0. The range applies to the value, not to the number of digits, so
  // 0x0000000a is accepted.
  const struct {
    const char* token;
    uint16_t value;
  } cases[] = {
      {"0", 0},          {"65535", 0xFFFF},  {"-1", 0xFFFF},       {"-32768", 0x8000},
      {"32767", 0x7FFF}, {"0x7fff", 0x7FFF}, {"0XFF", 0xFF},       {"0xFfFf", 0xFFFF},
      {"-0x10", 0xFFF0}, {"007", 7},         {"0x0000000a", 0x0A}, {"-0", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_number(c.token, {}), c.value) << c.token;

  // The same conversion, reached through a whole statement with both ends of the range.
  const Script s = parse_script("no_op -32768 0x10 65535", ".");
  ASSERT_EQ(s.statements[0].args.size(), 3u);
  EXPECT_EQ(s.statements[0].args[0].value, 0x8000);
  EXPECT_EQ(s.statements[0].args[1].value, 0x10);
  EXPECT_EQ(s.statements[0].args[2].value, 0xFFFF);
}

TEST(ScriptParser, NamesAndNumbersPickSlots) {
  // Two slots answer to the name set_xor_mode, so the higher one, 48, can be reached only through
  // call. The number after call may be hex: 0x2f is 47, the slot that the name set_or_mode also
  // picks.
  const Script s = parse_script("init 0xA55B\nset_xor_mode\ncall 48\ncall 0x2f\nset_or_mode", ".");
  ASSERT_EQ(s.statements.size(), 5u);
  EXPECT_TRUE(s.statements[0].is_init);
  EXPECT_EQ(s.statements[0].signature, 0xA55B);
  EXPECT_EQ(s.statements[1].slot, slot_number(Slot::set_xor_mode));  // the name's lowest slot
  EXPECT_EQ(s.statements[2].slot, slot_number(Slot::set_xor_mode_alt));
  EXPECT_EQ(s.statements[3].slot, slot_number(Slot::set_or_mode));
  EXPECT_EQ(s.statements[4].slot, slot_number(Slot::set_or_mode));
  EXPECT_EQ(s.statements[4].at.line, 5);
}

TEST(ScriptParser, PlacesEachDatumAsTheSlotReadsIt) {
  TempDir dir;
  // 10 x 2 pixels: rows of two bytes, a comment in the header.
  dir.write("glyph.pbm", std::string("P4\n# a comment\n10 2\n\xff\xc0\x80\x40", 24));
  // Here the header fields are separated by spaces instead of line ends, and one row of 8 pixels
  // is a single byte.
  dir.write("with space.pbm", std::string("P4 8 1\n\x5a"));
  using Bytes = std::vector<uint8_t>;
  // The same string text gives different bytes for different slots: a closing zero for draw_text
  // and dot_pattern, a leading length for draw_counted_text. Byte lists are taken as written, with
  // nothing added, and may be empty. An escaped \x00 stays in the data, so that case ends in two
  // zeros, its own and the terminator. From a PBM file only the pixel rows are placed: 10 pixels
  // fill two bytes, so two rows give four.
  const struct {
    const char* statement;
    size_t arg;
    Bytes bytes;
  } cases[] = {
      {"draw_text 5 \"hi\" 1 2", 1, {'h', 'i', 0}},
      {"draw_text 5 \"\" 1 2", 1, {0}},
      {"draw_counted_text \"hi\" 1 2", 0, {2, 'h', 'i'}},
      {"draw_counted_text \"\" 1 2", 0, {0}},
      {"dot_pattern 2 \"ab\"", 1, {'a', 'b', 0}},
      {"draw_text 5 <41 42> 1 2", 1, {0x41, 0x42}},
      {"draw_counted_text <03 41> 1 2", 0, {0x03, 0x41}},
      {"dot_pattern 2 <>", 1, {}},
      {"dot_pattern 3 [1 -1 0x1234]", 1, {1, 0, 0xFF, 0xFF, 0x34, 0x12}},
      {"draw_text 9 \"\\\\\\\"\\n\\r\\t\\x41\\xfF\\x00\" 1 2",
       1,
       {'\\', '"', '\n', '\r', '\t', 'A', 0xFF, 0, 0}},
      {"draw_image_rel pbm:glyph.pbm 2 2 0 0 9 1 0", 0, {0xFF, 0xC0, 0x80, 0x40}},
      {"draw_image_rel pbm:\"with space.pbm\" 1 1 0 0 7 0 0", 0, {0x5A}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const Script s = parse_script(c.statement, dir.path());
    ASSERT_EQ(s.statements.size(), 1u);
    // at() throws if the argument is absent, which fails the test instead of reading past the
    // vector.
    const Argument& a = s.statements[0].args.at(c.arg);
    EXPECT_EQ(a.kind, Argument::Kind::datum);
    EXPECT_EQ(a.bytes, c.bytes);
  }

  // The longest text a count byte allows: 255 characters plus the count make 256 bytes.
  const Script counted =
      parse_script("draw_counted_text \"" + std::string(255, 'x') + "\" 0 0", ".");
  EXPECT_EQ(counted.statements[0].args[0].bytes.size(), 256u);
  EXPECT_EQ(counted.statements[0].args[0].bytes[0], 255);

  // An underscore marks an out-pointer and carries no number, while the argument between the two
  // is an ordinary value.
  const Script outs = parse_script("open_display _ 3 _", ".");
  EXPECT_EQ(outs.statements[0].args[0].kind, Argument::Kind::out);
  EXPECT_EQ(outs.statements[0].args[1].value, 3);
  EXPECT_EQ(outs.statements[0].args[2].kind, Argument::Kind::out);
}

TEST(ScriptParser, PbmPathsAreRelativeToTheScriptAndNeedADirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "art");
  dir.write("art/dot.pbm", std::string("P4 1 1\n\x80"));
  // The division binds tighter than the plus, so TempDir's operator/ first yields the full path as
  // a string.
  const std::string absolute = "dot_pattern 1 pbm:" + dir / "art/dot.pbm";
  EXPECT_EQ(
      parse_script("dot_pattern 1 pbm:dot.pbm", dir.path() / "art").statements[0].args[1].bytes,
      std::vector<uint8_t>{0x80});
  // An absolute path ignores the script's directory, which need not even exist.
  EXPECT_EQ(parse_script(absolute, "/nonexistent").statements[0].args[1].bytes,
            std::vector<uint8_t>{0x80});
  // The file lies only in art, so the same relative name fails from the parent directory.
  EXPECT_THROW(parse_script("dot_pattern 1 pbm:dot.pbm", dir.path()), ScriptError);
  try {
    // Without a directory even an absolute path is refused, so the rule covers all pbm: data and
    // not just relative names.
    parse_script(absolute, std::nullopt);
    ADD_FAILURE() << "a script without a directory read a file";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "this script cannot read files (pbm:)");
  }
}

}  // namespace
}  // namespace egadrv::tool
