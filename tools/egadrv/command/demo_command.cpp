/*
 * Runs the built-in script through the same path as `run`, without printing the statements' lines.
 */
#include <ostream>

#include "egadrv/command/command_table.h"
#include "egadrv/command/demo_script.h"
#include "egadrv/command/script_command.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {

int demo_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  ScriptCommandOptions o = script_command_options(self.parse(args));
  if (!o.positional.empty()) throw ToolError::usage("demo takes no SCRIPT");
  // The default is set before check_outputs, so demo.png takes part in the check of output names
  // and --aspect is accepted without -o.
  if (!o.png) o.png = "demo.png";
  check_outputs(o);
  RunOptions options;
  options.script_name = "demo.egs";
  return run_script_command(o, demo_script(), options, std::nullopt, false, out, err);
}

}  // namespace egadrv::tool
