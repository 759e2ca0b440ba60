#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dosbox_run.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {

// A script run by the DOS host program under DOSBox, read back as `run`
// reports it.
struct DosScriptResult {
  std::string output;  // the lines the statements printed, as `run` prints them
  // The first call that broke the convention or did not run, and why.
  std::optional<ToolError> failure;
  DosboxRun run;
};

// Runs the compiled script on `image` under DOSBox. Errors are named after
// `script_name` (a statement) and `image_name` (the quiet handshake). Throws
// ToolError when DOSBox itself fails.
DosScriptResult run_dos_script(const CallList& list, std::string_view image,
                               const std::string& script_name, const std::string& image_name);

}  // namespace egadrv::tool
