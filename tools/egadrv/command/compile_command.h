#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace egadrv::tool {

// egadrv compile SCRIPT -o FILE: writes the call list the DOS host program
// runs (docs/dos-host.md); FILE "-" is `out`. Returns the exit status;
// throws ToolError.
int compile_command(const std::vector<std::string>& args, std::ostream& out);

}  // namespace egadrv::tool
