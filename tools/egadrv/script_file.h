#pragma once

#include <string>

#include "egadrv/script.h"

namespace egadrv::tool {

// Reads and parses the script at `path`, its `pbm:` files relative to its
// directory. Throws ToolError: cannot read, or FILE:LINE:COL at a fault.
Script read_script_file(const std::string& path);

}  // namespace egadrv::tool
