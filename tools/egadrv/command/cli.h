#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "egadrv/tool_error.h"

namespace egadrv::tool {

// The egadrv command line: `args` without the program name. Returns the
// exit status; every error, the unexpected ones included, is reported on
// `err` and never escapes.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace egadrv::tool
