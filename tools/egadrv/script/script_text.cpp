/*
 * Checks and splits script text, and prepares the columns and excerpts that error messages show.
 * script_lines walks the text once, decoding a character at a time, and stops at the first one
 * that is not allowed. The lines it returns are views into the caller's text, which must outlive
 * them.
 */
#include "egadrv/script/script_text.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "egadrv/script/script.h"
#include "host/hex_text.h"

namespace egadrv::tool {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0; stores its
// code point.
size_t utf8_sequence(std::string_view text, size_t at, uint32_t* code_point) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length;
  uint32_t value;
  uint32_t smallest;
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // Leads C0 and C1 are left out because they could only encode values below 0x80, which need
    // one byte.
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range: E0 80 80 decodes to 0,
  // below the 0x800 that three bytes require.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code_point = value;
  return length;
}

bool is_control(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

int column_at(std::string_view line, size_t index) {
  int column = 1;
  for (size_t i = 0; i < index && i < line.size(); ++i)
    if ((static_cast<uint8_t>(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

std::vector<std::string_view> script_lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  size_t line_start = 0;
  for (size_t i = 0; i < text.size();) {
    const auto fail = [&](const std::string& what) {
      const std::string_view line = text.substr(line_start, i - line_start);
      throw ScriptError({static_cast<int>(lines.size()) + 1, column_at(line, i - line_start)},
                        "not a text file: " + what);
    };
    const char c = text[i];
    // A CR ends a line only before LF or at the end of the text; elsewhere it falls through and is
    // refused as a control character.
    if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
      lines.push_back(text.substr(line_start, i - line_start));
      // For a CR that ends the text this steps one past the end, which the loop condition and the
      // final length test both tolerate.
      i += c == '\r' ? 2 : 1;
      line_start = i;
      continue;
    }
    uint32_t code_point = 0;
    const size_t length = utf8_sequence(text, i, &code_point);
    if (length == 0) fail("invalid UTF-8 byte " + host::hex_text(static_cast<uint8_t>(c), 2));
    if (code_point == 0) fail("NUL byte");
    if (code_point != '\t' && is_control(code_point)) {
      char what[40];
      std::snprintf(what, sizeof what, "control character U+%04X", code_point);
      fail(what);
    }
    i += length;
  }
  if (line_start < text.size()) lines.push_back(text.substr(line_start));
  return lines;
}

std::string quoted_piece(std::string_view text) {
  constexpr size_t kShown = 40;
  // Up to 43 bytes are shown whole, since replacing three bytes or fewer with "..." would save
  // nothing.
  if (text.size() <= kShown + 3) return "'" + std::string(text) + "'";
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;  // not inside a character
  return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) +
         " bytes)";
}

}  // namespace egadrv::tool
