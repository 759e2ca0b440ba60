/*
 * Splits one script line into tokens, each with its position and its decoded text or bytes.
 * lex_line makes a LineLexer for the line, and its run() skips blanks and calls token() until the
 * line or a comment ends it. token() picks the form by the first character and hands strings to
 * quoted() and bracketed lists to list(). All of them move the one cursor i_ forward, and each
 * leaves it just past what it consumed. Faults are thrown as ScriptError at the character
 * concerned.
 */
#include "egadrv/script/script_lexer.h"

#include <algorithm>

#include "egadrv/script/script_number.h"
#include "egadrv/script/script_text.h"

namespace egadrv::tool {
namespace {

constexpr std::string_view kPbmPrefix = "pbm:";

bool is_space(char c) {
  return c == ' ' || c == '\t';
}

// Where a bare item (a token, or an element of a byte or word list) ends.
bool ends_item(char c) {
  return is_space(c) || c == '#';
}

// Returns -1 for a character that is not a hex digit; callers test for that before using the
// value.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class LineLexer {
 public:
  LineLexer(std::string_view line, int line_number) : line_(line), line_number_(line_number) {
    // The column of every byte, worked out once: a position is then a lookup.
    columns_.reserve(line.size() + 1);
    int column = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      // UTF-8 continuation bytes (10xxxxxx) do not advance the column, so the three bytes of `é=`
      // get columns 1, 1 and 2. The extra entry at the end, here 3, lets an error point just past
      // the line.
      if (i == line.size() || (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80) ++column;
      columns_.push_back(column);
    }
  }

  std::vector<Token> run() {
    std::vector<Token> tokens;
    for (;;) {
      while (i_ < line_.size() && is_space(line_[i_]))
        ++i_;
      // A `#` starts a comment here, also directly after a bare item: `ab#c` yields only `ab`.
      // Inside a string it is an ordinary character.
      if (i_ == line_.size() || line_[i_] == '#') return tokens;
      tokens.push_back(token());
    }
  }

 private:
  Position here() const { return at(i_); }
  Position at(size_t index) const {
    return {line_number_, columns_[std::min(index, line_.size())]};
  }
  char peek() const { return i_ < line_.size() ? line_[i_] : '\0'; }

  Token token() {
    Token t;
    t.at = here();
    switch (line_[i_]) {
      case '"':
        t.kind = Token::Kind::text;
        t.bytes = quoted(false);
        break;
      case '<':
        t.kind = Token::Kind::bytes;
        t.bytes = list('<', '>', [&](std::string_view item, Position p, std::vector<uint8_t>& out) {
          if (item.size() != 2 || hex_digit(item[0]) < 0 || hex_digit(item[1]) < 0)
            throw ScriptError(p, "bad byte " + quoted_piece(item) + " (two hex digits)");
          out.push_back(static_cast<uint8_t>(hex_digit(item[0]) * 16 + hex_digit(item[1])));
        });
        break;
      case '[':
        t.kind = Token::Kind::words;
        t.bytes = list('[', ']', [&](std::string_view item, Position p, std::vector<uint8_t>& out) {
          // Words are stored low byte first: 0x1234 becomes 34 12.
          const uint16_t word = parse_number(item, p);
          out.push_back(static_cast<uint8_t>(word));
          out.push_back(static_cast<uint8_t>(word >> 8));
        });
        break;
      default: {
        const size_t start = i_;
        // A quote also stops a bare token, which is how `pbm:"my file"` is recognised below. At
        // least one character is taken, since run() and the cases above rule out the stopping
        // ones.
        while (i_ < line_.size() && !ends_item(line_[i_]) && line_[i_] != '"')
          ++i_;
        t.text = std::string(line_.substr(start, i_ - start));
        if (t.text.starts_with(kPbmPrefix)) {
          t.kind = Token::Kind::pbm;
          if (t.text == kPbmPrefix && peek() == '"') {
            const std::vector<uint8_t> path = quoted(true);
            t.text.assign(path.begin(), path.end());
            if (t.text.empty()) throw ScriptError(t.at, "pbm: needs a file name");
            // The escape \x00 can put a NUL into a quoted path, so it is checked after decoding.
            if (t.text.find('\0') != std::string::npos)
              throw ScriptError(t.at, "pbm: a file name cannot hold \\x00");
            return t;
          }
          t.text.erase(0, kPbmPrefix.size());
          if (t.text.empty()) throw ScriptError(t.at, "pbm: needs a file name");
        }
        // Catches `abc"` and also `pbm:a"b`. The message quotes the line itself because the prefix
        // may already be gone from t.text.
        if (peek() == '"')
          throw ScriptError(
              here(), "unexpected '\"' after " + quoted_piece(line_.substr(start, i_ - start)));
        return t;
      }
    }
    return t;
  }

  // After a string or list: the token must end here.
  void expect_token_end(char closing) {
    // Keeps `"a""b"` or `<01>x` from reading as two tokens; a comment may follow directly.
    if (i_ < line_.size() && !ends_item(line_[i_]))
      throw ScriptError(here(), std::string("expected white space after '") + closing + "'");
  }

  // A "..." string from the opening quote at i_. Path strings may hold any
  // character; other strings hold ASCII only, so each character is one byte.
  std::vector<uint8_t> quoted(bool any_character) {
    // Kept because an unterminated string is reported at its opening quote, not at the end of the
    // line.
    const Position opening = here();
    std::vector<uint8_t> bytes;
    ++i_;
    for (;;) {
      if (i_ == line_.size()) throw ScriptError(opening, "unterminated string");
      const char c = line_[i_];
      if (c == '"') break;
      if (c != '\\') {
        if (!any_character && static_cast<uint8_t>(c) >= 0x80)
          throw ScriptError(here(), "non-ASCII character in a string (write its bytes as \\xHH)");
        bytes.push_back(static_cast<uint8_t>(c));
        ++i_;
        continue;
      }
      const Position backslash = here();
      const char e = i_ + 1 < line_.size() ? line_[i_ + 1] : '\0';
      // With a backslash last on the line this steps past the end, but e is then NUL and the
      // default case throws before i_ is used again. After a valid escape i_ is at most the line's
      // size, which the equality test at the top of the loop relies on.
      i_ += 2;
      switch (e) {
        case '\\':
        case '"':
          bytes.push_back(static_cast<uint8_t>(e));
          break;
        case 'n':
          bytes.push_back('\n');
          break;
        case 'r':
          bytes.push_back('\r');
          break;
        case 't':
          bytes.push_back('\t');
          break;
        case 'x': {
          const int high = i_ < line_.size() ? hex_digit(line_[i_]) : -1;
          const int low = i_ + 1 < line_.size() ? hex_digit(line_[i_ + 1]) : -1;
          if (high < 0 || low < 0)
            throw ScriptError(backslash, "bad escape: \\x needs two hex digits");
          // For example, \x41 gives 4 * 16 + 1 = 65, one byte. Values from 80 up are allowed this
          // way even where the raw character is refused.
          bytes.push_back(static_cast<uint8_t>(high * 16 + low));
          i_ += 2;
          break;
        }
        default: {
          if (e == '\0') throw ScriptError(opening, "unterminated string");
          std::string escape = "\\";
          // Only an ASCII character is echoed, as one byte of a longer UTF-8 sequence would garble
          // the message.
          if (static_cast<uint8_t>(e) < 0x80) escape += e;
          throw ScriptError(backslash,
                            "bad escape '" + escape + "' (use \\\\ \\\" \\n \\r \\t or \\xHH)");
        }
      }
    }
    ++i_;
    expect_token_end('"');
    return bytes;
  }

  // A <...> or [...] list from the opening bracket at i_; `add` appends the
  // bytes of one element.
  template <typename Add>
  std::vector<uint8_t> list(char opening, char closing, Add add) {
    const Position start = here();
    std::vector<uint8_t> bytes;
    ++i_;
    for (;;) {
      while (i_ < line_.size() && is_space(line_[i_]))
        ++i_;
      // A `#` inside a list starts a comment as elsewhere, so the closing bracket can no longer
      // follow.
      if (i_ == line_.size() || line_[i_] == '#')
        throw ScriptError(
            start, std::string("unterminated list: '") + opening + "' without '" + closing + "'");
      if (line_[i_] == closing) break;
      const size_t item_start = i_;
      // The closing bracket ends an element without a space before it, so `<01 02>` has two
      // elements; `<>` gives no bytes.
      while (i_ < line_.size() && !ends_item(line_[i_]) && line_[i_] != closing)
        ++i_;
      add(line_.substr(item_start, i_ - item_start), at(item_start), bytes);
    }
    ++i_;
    expect_token_end(closing);
    return bytes;
  }

  std::string_view line_;
  int line_number_;
  std::vector<int> columns_;
  size_t i_ = 0;
};

}  // namespace

std::vector<Token> lex_line(std::string_view line, int line_number) {
  return LineLexer(line, line_number).run();
}

}  // namespace egadrv::tool
