#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "egadrv/run/script_runner.h"
#include "egadrv/tool_error.h"
#include "host/host.h"

namespace egadrv::tool {

struct RunOptions {
  std::string script_name = "script";  // FILE in "FILE:LINE:COL: message"
  // An image file to load instead of the driver's built-in image.
  std::optional<std::vector<uint8_t>> image;
  std::string image_name = "image";  // FILE in "FILE: message"
  bool trace = false;                // record every event from the handshake on
  // The CPU that runs the image; without an image file, the image is the
  // one built for that CPU (the model image or the genuine image).
  host::CpuKind cpu = host::CpuKind::model;
};

struct ScriptResult {
  bool ok = false;
  std::string output;  // the lines the statements printed, also when a later one failed
  // When not ok: what went wrong, and its line as the user sees it,
  // "FILE:LINE:COL: message" or "IMAGE: message".
  std::optional<ToolError> failure;
  std::string error;
  // The machine after the run; empty when the script did not parse or the
  // image did not load.
  std::unique_ptr<host::Host> host;
  // The last rows a capture_rows call reported, if the script made one.
  std::optional<CapturedRows> capture;
};

// Parses the whole script, then loads the image and runs the script through
// the host. `pbm:` paths are relative to `base_dir`; without one the script
// may not read files.
ScriptResult run_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir,
                        const RunOptions& options = {});

}  // namespace egadrv::tool
