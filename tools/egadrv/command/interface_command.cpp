/*
 * Produces the interface documents for host authors, as a full set in one directory or as single
 * files. The texts and the picture, which is drawn by running a built-in script, are gathered in
 * memory; then the paths are checked together and everything is written in one call. The -o
 * directory is made before that, so it can remain behind when a later step throws.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "egadrv/command/command_table.h"
#include "egadrv/command/coordinates_script.h"
#include "egadrv/output/output_files.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"
#include "egadrv/tool_error.h"
#include "host_interface/host_guide.h"
#include "host_interface/host_interface.h"

namespace egadrv::tool {
namespace {

// The picture the guide shows, drawn by the built-in driver from the
// built-in script, as docs/coordinates.png is.
std::string coordinates_picture() {
  const ScriptResult r = run_script(coordinates_script(), std::nullopt);
  // The script is built into the tool, so its failure is reported as an internal error rather than
  // as a mistake in the user's input.
  if (!r.ok()) throw ToolError::internal("the coordinate picture's script failed: " + r.error());
  return png_output(r.host->machine().adapter, false);
}

// A folder for -o DIR: made when missing (its parent must exist), refused
// when something else is there.
void make_folder(const std::string& dir) {
  // Trying mkdir first and accepting EEXIST avoids a separate test for existence. stat then tells
  // a directory from anything else of that name; it follows symbolic links, so a link to a
  // directory is accepted.
  if (mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    throw ToolError::cannot_write(dir, "not a directory");
  }
  // errno is still the one mkdir set, because stat is called only in the branch above.
  throw ToolError::cannot_write(dir, std::strerror(errno));
}

}  // namespace

int interface_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream&) {
  const CommandOptions o = self.parse(args);
  if (!o.positional.empty())
    throw ToolError::usage("interface takes no arguments besides its outputs");
  std::vector<OutputFile> files;
  // -o can be combined with the single outputs: `-o d --nasm x.inc` queues five files.
  if (const std::string* dir = o.file("-o")) {
    make_folder(*dir);
    files.push_back({*dir + "/slots.inc", host_interface::nasm_include()});
    files.push_back({*dir + "/host-interface.md", host_interface::markdown()});
    files.push_back({*dir + "/host-guide.md", host_interface::host_guide()});
    files.push_back({*dir + "/coordinates.png", coordinates_picture()});
  }
  if (const std::string* f = o.file("--nasm"))
    files.push_back({*f, host_interface::nasm_include()});
  if (const std::string* f = o.file("--reference"))
    files.push_back({*f, host_interface::markdown()});
  if (const std::string* f = o.file("--guide")) files.push_back({*f, host_interface::host_guide()});
  if (files.empty())
    throw ToolError::usage("interface needs -o DIR, --nasm FILE, --reference FILE or --guide FILE");
  // Collected only now so that single outputs are compared with the -o files too: `-o d --nasm
  // d/slots.inc` puts the same path in the list twice.
  std::vector<std::string> paths;
  for (const OutputFile& f : files)
    paths.push_back(f.path);
  check_output_names(paths);
  write_output_files(files, out);
  return kExitOk;
}

}  // namespace egadrv::tool
