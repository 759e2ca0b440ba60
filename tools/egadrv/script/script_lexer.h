#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "egadrv/script/script.h"

namespace egadrv::tool {

// One white-space separated item of a script line.
struct Token {
  enum class Kind : uint8_t {
    bare,   // a name, a number or `_`: `text` holds it
    text,   // "...": `bytes` holds the characters after escapes, no terminator
    bytes,  // <HH ...>: `bytes` holds them
    words,  // [W ...]: `bytes` holds the words, low byte first
    pbm,    // pbm:PATH or pbm:"PATH": `text` holds the path
  };
  Kind kind = Kind::bare;
  Position at;
  std::string text;
  std::vector<uint8_t> bytes;
};

// Splits one line (already checked to be text) into tokens; a `#` outside a
// string ends the line. Throws ScriptError for a malformed token.
std::vector<Token> lex_line(std::string_view line, int line_number);

}  // namespace egadrv::tool
