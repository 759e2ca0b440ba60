#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "egadrv/call_list.h"

namespace egadrv::tool {

// What a run of the DOS host program under DOSBox left behind.
struct DosboxRun {
  int status = 2;           // the host's status: 0 ok, 1 convention broken, 2 it could not run
  std::string status_line;  // STATUS.TXT, e.g. "1 convention broken"
  DosResults results;
  std::string loaded;   // LOADED.BIN: the load module after DOS's loader, whole paragraphs
  std::string planes;   // PLANES.BIN: planes 0..3, 65,536 bytes each
  std::string console;  // what the driver printed to standard output
};

// The DOSBox to run: $EGADRV_DOSBOX, or `dosbox` from the PATH.
std::string dosbox_program();
// Whether that DOSBox can be found.
bool dosbox_available();

// Runs the call list on the image under DOSBox, headless and unattended, in
// a fresh temporary directory that is removed afterwards. Throws ToolError
// (file "dosbox") when DOSBox cannot be started, does not finish in time, or
// the host wrote no results.
DosboxRun run_in_dosbox(const CallList& list, std::string_view image);

// Runs `command` under DOSBox, as run_in_dosbox does, in a fresh directory
// holding `files` (name and bytes), and returns the files named in
// `results` as the command left them (a missing file as empty).
std::vector<std::string> run_dos_program(
    const std::vector<std::pair<std::string, std::string>>& files, const std::string& command,
    const std::vector<std::string>& results);

}  // namespace egadrv::tool
