#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "egadrv/tool_error.h"

namespace egadrv::tool {

// A place in a script: 1-based line, and 1-based column counted in
// characters (a tab is one character).
struct Position {
  int line = 0;
  int column = 0;
};

// Something wrong with a script, found while parsing it or while running
// the statement at `at`.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(Position at, const std::string& message) : std::runtime_error(message), at(at) {}
  Position at;
};

// A script error as the tool reports it, in `file`: "FILE:LINE:COL: message".
inline ToolError located(const std::string& file, const ScriptError& error) {
  return ToolError::in_script(file, error.at.line, error.at.column, error.what());
}

// One argument of a slot call, as the script gave it.
struct Argument {
  enum class Kind : uint8_t {
    value,  // a word or flag
    datum,  // bytes to place in host memory; the slot gets a far pointer to them
    out,    // `_`: zeroed storage the slot writes through a far pointer
  };
  Kind kind = Kind::value;
  Position at;
  uint16_t value = 0;
  std::vector<uint8_t> bytes;  // a datum's bytes, exactly as they are placed
};

// One line of work: the handshake (`init`) or a call of one slot.
struct Statement {
  Position at;
  bool is_init = false;
  uint16_t signature = 0;  // init only
  uint8_t slot = 0;        // a slot call only
  std::vector<Argument> args;
};

struct Script {
  std::vector<Statement> statements;
};

}  // namespace egadrv::tool
