/*
 * Dispatches a command line to its entry in the command table and turns every outcome into an exit
 * status. Failures travel as exceptions to run_cli, which reports them on err.
 */
#include "egadrv/command/cli.h"

#include "egadrv/command/command_table.h"
#include "egadrv/output/output_files.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) throw ToolError::usage("no command");
  const Command* command = find_command(args[0]);
  if (!command) throw ToolError::usage("unknown command '" + args[0] + "'");
  return command->run(*command, args, out, err);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const int status = run_command_line(args, out, err);
    // Finished inside the try, so that an exception raised here is reported like any other and
    // replaces the command's status.
    finish_standard_output(out);
    return status;
  } catch (const ToolError& e) {
    return report(e, usage_text(), err);
  } catch (const std::exception& e) {
    return report(ToolError::internal(e.what()), usage_text(), err);
  } catch (...) {
    return report(ToolError::internal("an exception of unknown type"), usage_text(), err);
  }
}

}  // namespace egadrv::tool
