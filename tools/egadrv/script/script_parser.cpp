/*
 * Turns script text into a Script: one statement per line that holds tokens, with its slot number
 * and converted arguments. The text is split by script_lines, each line goes through lex_line, and
 * the first token selects the init form, the call form or a slot name. The slot table then decides
 * how many arguments are due and how each token is converted. PBM files are read during this pass,
 * so a bad file is reported at its place in the script like any other fault.
 */
#include "egadrv/script/script_parser.h"

#include <string>

#include "driver/frame/entry_table.h"
#include "egadrv/file_input.h"
#include "egadrv/output/pbm.h"
#include "egadrv/run/host_data.h"
#include "egadrv/script/script_lexer.h"
#include "egadrv/script/script_number.h"
#include "egadrv/script/script_text.h"
#include "host/host.h"

namespace egadrv::tool {
namespace {

constexpr size_t kCountedStringLongest = 255;
// Far more than a picture that fits in host data needs; keeps a path such as
// /dev/zero from being read forever.
constexpr size_t kPbmFileLargest = 4u << 20;  // 4 MiB

std::string in_quotes(std::string_view text) {
  return quoted_piece(text);
}

std::string describe(const Token& t) {
  switch (t.kind) {
    case Token::Kind::bare:
      return in_quotes(t.text);
    case Token::Kind::text:
      return "a string";
    case Token::Kind::bytes:
      return "a byte list";
    case Token::Kind::words:
      return "a word list";
    case Token::Kind::pbm:
      return "a pbm: file";
  }
  return "?";
}

std::string argument_list(const SlotInfo& info) {
  std::string list;
  for (uint8_t i = 0; i < info.arg_count; ++i)
    list += std::string(i == 0 ? "" : " ") + info.args[i].name;
  return list;
}

std::string arguments_phrase(int count) {
  if (count == 0) return "no arguments";
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// Both kinds of failure, an unreadable file and a malformed picture, are rethrown at the token's
// position, so the user sees the script line that named the file. A relative path is joined to the
// base directory; an absolute one is taken as it stands.
std::vector<uint8_t> read_pbm_rows(const Token& t,
                                   const std::optional<std::filesystem::path>& base) {
  if (!base) throw ScriptError(t.at, "this script cannot read files (pbm:)");
  const std::filesystem::path path =
      std::filesystem::path(t.text).is_absolute() ? std::filesystem::path(t.text) : *base / t.text;
  const std::string name = in_quotes(t.text);
  std::string file;
  if (const std::string why = read_file(path.string(), kPbmFileLargest, file); !why.empty())
    throw ScriptError(t.at, "cannot read PBM file " + name + ": " + why);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  try {
    return parse_pbm(bytes).rows;
  } catch (const PbmError& e) {
    throw ScriptError(t.at, "PBM file " + name + ": " + e.what());
  }
}

class Parser {
 public:
  explicit Parser(const std::optional<std::filesystem::path>& base_dir) : base_dir_(base_dir) {}

  // Lines without tokens add no statement but still count, so line numbers match the file. The
  // result is moved out of the member, so a Parser serves for one run.
  Script run(std::string_view text) {
    const std::vector<std::string_view> lines = script_lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
      const std::vector<Token> tokens = lex_line(lines[n], static_cast<int>(n) + 1);
      if (!tokens.empty()) script_.statements.push_back(statement(tokens));
    }
    return std::move(script_);
  }

 private:
  Statement statement(const std::vector<Token>& tokens) {
    const Token& head = tokens[0];
    if (head.kind != Token::Kind::bare)
      throw ScriptError(head.at, "expected a slot name, 'call' or 'init', got " + describe(head));
    if (head.text == "init") return init(tokens);
    Statement s;
    s.at = head.at;

    size_t first = 1;
    std::string label;
    if (head.text == "call") {
      if (tokens.size() < 2) throw ScriptError(head.at, "call needs a slot number");
      const Token& number = tokens[1];
      if (number.kind != Token::Kind::bare)
        throw ScriptError(number.at, "call needs a slot number, got " + describe(number));
      // The range is checked before the value is narrowed to a byte, so -1 or a number past the
      // last slot is refused instead of wrapping to another slot.
      s.slot = static_cast<uint8_t>(parse_number_in(number.text, number.at, 0, slot_count - 1));
      label = host::slot_label(s.slot);
      first = 2;
    } else {
      if (!find_slot(head.text, &s.slot))
        throw ScriptError(head.at, "unknown slot name " + in_quotes(head.text));
      label = head.text;
    }

    const SlotInfo& info = slot_info(s.slot);
    // Only the tokens after the slot count as arguments: `call 5 1 2` has four tokens and first is
    // 2, which leaves 2.
    const int got = static_cast<int>(tokens.size() - first);
    if (got != info.arg_count) {
      std::string message = label + " takes " + arguments_phrase(info.arg_count);
      if (info.arg_count != 0) message += " (" + argument_list(info) + ")";
      message += ", got " + std::to_string(got);
      // A surplus argument is reported at the first token too many; a missing one has no token to
      // point at, so the statement's head is used.
      throw ScriptError(got > info.arg_count ? tokens[first + info.arg_count].at : head.at,
                        message);
    }
    // Adds up the space the data need when each argument starts on a 16-byte boundary. Sizes 5 and
    // 3 give 5, then 16 + 3 = 19. A number adds no bytes of its own, but the sum is still rounded
    // up when its turn comes.
    uint32_t data_bytes = 0;
    for (uint8_t i = 0; i < info.arg_count; ++i) {
      s.args.push_back(argument(tokens[first + i], info.args[i]));
      const Argument& a = s.args.back();
      const uint32_t size = a.kind == Argument::Kind::out ? out_storage_bytes(info.args[i].kind)
                                                          : static_cast<uint32_t>(a.bytes.size());
      data_bytes = ((data_bytes + 15) & ~15u) + size;
      if (data_bytes > kStatementDataBytes)
        throw ScriptError(a.at, "the data of this statement do not fit in the host's 64 KiB");
    }
    return s;
  }

  Statement init(const std::vector<Token>& tokens) {
    const Token& head = tokens[0];
    // Blank and comment lines may come before init, since they add no statement. A second init is
    // refused here too, because the first one is already in the list.
    if (!script_.statements.empty()) throw ScriptError(head.at, "init must be the first statement");
    if (tokens.size() != 2)
      throw ScriptError(
          tokens.size() > 2 ? tokens[2].at : head.at,
          "init takes 1 argument (signature), got " + std::to_string(tokens.size() - 1));
    Statement s;
    s.at = head.at;
    s.is_init = true;
    // A made-up slot argument sends the signature through the same number checks and error texts
    // as a word argument of a slot.
    s.signature = argument(tokens[1], SlotArg{ArgKind::word, "signature"}).value;
    return s;
  }

  // Names must match exactly, including case. The slot is written only when a match is found.
  static bool find_slot(std::string_view name, uint8_t* slot) {
    for (uint8_t k = 0; k < slot_count; ++k) {
      if (name == slot_info(k).name) {
        *slot = k;
        return true;
      }
    }
    return false;
  }

  // The slot's argument kind is tested before the token's: out pointers take only the placeholder,
  // arguments that are not far take only a number, and the rest take data. In the last two cases
  // the placeholder is an error.
  Argument argument(const Token& t, const SlotArg& arg) {
    Argument a;
    a.at = t.at;
    const std::string name = in_quotes(arg.name);
    // The lexer delivers the placeholder as a bare token, so it is told apart by its text; a
    // quoted "_" is an ordinary string.
    const bool placeholder = t.kind == Token::Kind::bare && t.text == "_";
    if (is_out(arg.kind)) {
      if (!placeholder)
        throw ScriptError(
            t.at, "argument " + name + " is written by the slot: give '_', not " + describe(t));
      a.kind = Argument::Kind::out;
      return a;
    }
    if (!is_far(arg.kind)) {
      if (t.kind != Token::Kind::bare || placeholder)
        throw ScriptError(t.at, "argument " + name + " needs a number, not " + describe(t));
      a.value = parse_number(t.text, t.at);
      return a;
    }
    a.kind = Argument::Kind::datum;
    switch (t.kind) {
      case Token::Kind::bare:
        throw ScriptError(t.at, "argument " + name +
                                    " needs a datum (\"text\", <bytes>, [words] or pbm:FILE), "
                                    "not " +
                                    describe(t));
      case Token::Kind::text:
        if (arg.kind == ArgKind::counted_in) {
          // The length goes into a single byte: 255 still fits, while 256 would be stored as 0.
          if (t.bytes.size() > kCountedStringLongest)
            throw ScriptError(
                t.at, "text too long for a CountedString: " + std::to_string(t.bytes.size()) +
                          " characters (at most 255)");
          // "ab" becomes 2, 'a', 'b' here and 'a', 'b', 0 in the other branch; an empty string
          // becomes a single 0 in both.
          a.bytes.push_back(static_cast<uint8_t>(t.bytes.size()));
          a.bytes.insert(a.bytes.end(), t.bytes.begin(), t.bytes.end());
        } else {
          a.bytes = t.bytes;
          a.bytes.push_back(0);
        }
        return a;
      case Token::Kind::bytes:
      case Token::Kind::words:
        // Lists are passed on exactly as written. No length byte or terminator is added, even for
        // a counted string, so the script has to include it.
        a.bytes = t.bytes;
        return a;
      case Token::Kind::pbm:
        a.bytes = read_pbm_rows(t, base_dir_);
        return a;
    }
    return a;
  }

  // Refers to the caller's object, which must outlive the parser; parse_script keeps to this by
  // using a temporary Parser within one call.
  const std::optional<std::filesystem::path>& base_dir_;
  Script script_;
};

}  // namespace

Script parse_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir) {
  return Parser(base_dir).run(text);
}

}  // namespace egadrv::tool
