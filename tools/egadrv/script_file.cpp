/*
 * Reads a script from a file or standard input, parses it, and turns a failure of either step into
 * an error that names the input.
 */
#include "egadrv/script_file.h"

#include <filesystem>

#include "egadrv/file_input.h"
#include "egadrv/script_parser.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// As for `run`: a larger script is refused rather than read.
constexpr size_t kLargestScript = 64u << 20;

}  // namespace

Script read_script_file(const std::string& path) {
  std::string text;
  if (const std::string why = read_file(path, kLargestScript, text); !why.empty())
    throw ToolError::cannot_read(input_name(path), why);
  std::filesystem::path base =
      path == kStandardInput ? std::filesystem::path() : std::filesystem::path(path).parent_path();
  // Standard input and a bare file name have no parent directory, so their pbm: paths start from
  // the current one.
  if (base.empty()) base = ".";
  try {
    return parse_script(text, base);
  } catch (const ScriptError& e) {
    throw located(input_name(path), e);
  }
}

}  // namespace egadrv::tool
