#pragma once

#include <filesystem>
#include <string>

#include "egadrv/script/script.h"

namespace egadrv::tool {

// The folder a script's `pbm:` files are found from: its own, or the
// current one for a script in the current folder or on standard input.
std::filesystem::path script_folder(const std::string& path);

// Refuses (a usage error) a script and an image (null: the built-in one)
// that would both be read from standard input.
void refuse_two_standard_inputs(const std::string& script, const std::string* image);

// Reads and parses the script at `path`, its `pbm:` files relative to its
// directory. Throws ToolError: cannot read, or FILE:LINE:COL at a fault.
Script read_script_file(const std::string& path);

}  // namespace egadrv::tool
