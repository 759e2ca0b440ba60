#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "egadrv/command/command_options.h"
#include "egadrv/run/run_script.h"
#include "host/host.h"

namespace egadrv::tool {

// What run and demo are asked for: the outputs, the CPU, another image,
// and the rest of the command line.
struct ScriptCommandOptions {
  std::optional<std::string> png, pbm, planes, trace, capture, image;
  std::optional<host::CpuKind> cpu;
  bool aspect = false;
  std::vector<std::string> positional;
};

// Reads them from the parsed command line; throws ToolError::usage for a
// --cpu that is neither x86 nor model.
ScriptCommandOptions script_command_options(const CommandOptions& c);

// Throws ToolError::usage for two outputs to one file, or --aspect without
// -o.
void check_outputs(const ScriptCommandOptions& o);

// A script or image file, whole; throws ToolError::cannot_read.
std::string read_input(const std::string& path);

// Runs `script` as run and demo do and writes the outputs asked for; the
// statements' lines go to `out` when `print_output`, or to `err` when an
// output goes to standard output. Returns the exit status; throws ToolError.
int run_script_command(const ScriptCommandOptions& o, std::string_view script,
                       const RunOptions& base_options,
                       const std::optional<std::filesystem::path>& base_dir, bool print_output,
                       std::ostream& out, std::ostream& err);

}  // namespace egadrv::tool
