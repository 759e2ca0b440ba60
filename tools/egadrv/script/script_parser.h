#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "egadrv/script/script.h"

namespace egadrv::tool {

// Parses a whole script. `pbm:` paths are relative to `base_dir`; without a
// base directory the script may not read files. Throws ScriptError at the
// first fault.
Script parse_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir);

}  // namespace egadrv::tool
