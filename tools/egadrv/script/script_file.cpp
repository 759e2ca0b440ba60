/*
 * Loads a script from a path or from standard input and turns read and parse failures into
 * ToolErrors that name the input.
 */
#include "egadrv/script/script_file.h"

#include <filesystem>

#include "egadrv/file_input.h"
#include "egadrv/script/script_parser.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// As for `run`: a larger script is refused rather than read.
constexpr size_t kLargestScript = 64u << 20;

}  // namespace

std::filesystem::path script_folder(const std::string& path) {
  std::filesystem::path base =
      path == kStandardInput ? std::filesystem::path() : std::filesystem::path(path).parent_path();
  // `a.txt` has an empty parent path, as has standard input, so both become `.`; `dir/a.txt` gives
  // `dir`.
  return base.empty() ? std::filesystem::path(".") : base;
}

void refuse_two_standard_inputs(const std::string& script, const std::string* image) {
  if (script == kStandardInput && image != nullptr && *image == kStandardInput)
    throw ToolError::usage("SCRIPT and --image cannot both be standard input");
}

Script read_script_file(const std::string& path) {
  std::string text;
  // An empty reason from read_file means success; otherwise the reason goes into the error.
  if (const std::string why = read_file(path, kLargestScript, text); !why.empty())
    throw ToolError::cannot_read(input_name(path), why);
  try {
    return parse_script(text, script_folder(path));
  } catch (const ScriptError& e) {
    // The parser knows only line and column; the file's name is added here.
    throw located(input_name(path), e);
  }
}

}  // namespace egadrv::tool
