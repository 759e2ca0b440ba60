#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace egadrv::tool {

// Checks that a script is text and splits it into lines (without their line
// ends). Text means UTF-8 without control characters other than tab and the
// line ends LF or CR LF; a leading byte-order mark is skipped. Throws
// ScriptError at the first offending character.
std::vector<std::string_view> script_lines(std::string_view text);

// The 1-based column of the character that starts at byte `index` of a line.
int column_at(std::string_view line, size_t index);

// A piece of a script as an error message quotes it: in single quotes, and
// cut after its first 40 bytes (at a character's start) with "..." and
// its length, so that a million-digit number or a megabyte of name does
// not fill the terminal: 'ab...' (1048576 bytes).
std::string quoted_piece(std::string_view text);

}  // namespace egadrv::tool
