#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dos_results.h"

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

// A file of a DOSBox run's directory.
struct DosFile {
  std::string name;
  std::string_view bytes;
};

// Runs any DOS program the same way: `files` in the run directory (mounted
// as C:), `command` the line the autoexec runs there; returns the `outputs`
// as the run left them (a missing one as empty). Throws ToolError as
// run_in_dosbox does when DOSBox cannot be run or does not finish.
std::map<std::string, std::string> run_program_in_dosbox(std::span<const DosFile> files,
                                                         std::string_view command,
                                                         std::span<const std::string> outputs);

}  // namespace egadrv::tool
