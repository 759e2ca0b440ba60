/*
 * Runs a script file given on the command line: it checks the arguments, reads the script whole
 * and hands the text to run_script_command.
 */
#include <ostream>

#include "egadrv/command/command_table.h"
#include "egadrv/command/script_command.h"
#include "egadrv/file_input.h"
#include "egadrv/script/script_file.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {

int run_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  const ScriptCommandOptions o = script_command_options(self.parse(args));
  if (o.positional.size() != 1)
    throw ToolError::usage(o.positional.empty() ? "run needs a SCRIPT" : "run takes one SCRIPT");
  check_outputs(o);
  const std::string& path = o.positional[0];
  // Must come before read_input, which may use up standard input. An absent --image is passed as a
  // null pointer.
  refuse_two_standard_inputs(path, o.image ? &*o.image : nullptr);
  const std::string text = read_input(path);
  RunOptions options;
  options.script_name = input_name(path);
  // The script's own folder serves as the base directory, and `true` asks for the statements'
  // lines to be printed.
  return run_script_command(o, text, options, script_folder(path), true, out, err);
}

}  // namespace egadrv::tool
