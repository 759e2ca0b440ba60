#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "egadrv/command/command_options.h"

namespace egadrv::tool {

// One command of the tool: the name it is called by (and, for help, other
// spellings), its lines of the usage text, the options it takes, and the
// function that runs it. The function gets the whole argument list (its
// name first) and its own row, whose `parse` reads the options the row
// allows; it returns the exit status and throws ToolError.
struct Command {
  using Handler = int (*)(const Command& self, const std::vector<std::string>& args,
                          std::ostream& out, std::ostream& err);

  std::string_view name;
  std::string_view usage;  // its lines of the usage text, each ending in '\n'
  std::span<const ValueOption> values;
  std::span<const std::string_view> flags;
  Handler run;
  std::span<const std::string_view> also_called = {};

  CommandOptions parse(const std::vector<std::string>& args) const {
    return parse_command_options(args, values, flags);
  }
};

// Every command, in the order the usage text lists them.
std::span<const Command> commands();

// The command called `name`, or nullptr.
const Command* find_command(std::string_view name);

// The usage text: each command's lines, then what the shared options mean.
const std::string& usage_text();

// The handlers, one file each (run_command.cpp, demo_command.cpp, ...).
// run SCRIPT and demo: the script on the CPU asked for, then the outputs.
int run_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
int demo_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
// image: the genuine or model image written, or described (--info).
int image_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
// slots: the entry table, one slot a line.
int slots_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
// interface: the host interface for host authors, with no build tree: the
// NASM include, the reference and the guide (-o DIR writes all three and the
// guide's picture into DIR, made when missing).
int interface_command(const Command&, const std::vector<std::string>&, std::ostream&,
                      std::ostream&);
// compile SCRIPT -o FILE: the call list the DOS host program runs
// (docs/dos-host.md); FILE "-" is `out`.
int compile_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
// dosbox SCRIPT: the script run through the DOS host program under DOSBox,
// with the outputs `run` writes made from the planes DOSBox's EGA was left
// with; the statements' lines go to `out`, or to `err` when an output goes
// to standard output ("-").
int dosbox_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);
// help, -h, --help: the usage text.
int help_command(const Command&, const std::vector<std::string>&, std::ostream&, std::ostream&);

}  // namespace egadrv::tool
