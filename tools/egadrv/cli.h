#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace egadrv::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;  // an input could not be read or an output not written
inline constexpr int kExitError = 2;    // a usage error, a script error or an unusable image

// The egadrv command line: `args` without the program name. Returns the
// exit status.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace egadrv::tool
