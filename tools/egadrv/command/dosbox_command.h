#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace egadrv::tool {

// egadrv dosbox [-o FILE.png [--aspect]] [--pbm FILE] [--planes FILE]
//               [--image FILE] SCRIPT
// Runs the script through the DOS host program under DOSBox and writes the
// outputs `run` writes, from the planes DOSBox's EGA was left with. Prints
// the statements' lines as `run` does, to `out`, or to `err` when an output
// goes to standard output ("-"). Returns the exit status; throws ToolError.
int dosbox_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace egadrv::tool
