#pragma once

#include <cstddef>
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

}  // namespace egadrv::tool
