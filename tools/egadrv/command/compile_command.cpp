/*
 * Compiles one script into a call list and writes its serialized form to the -o target. The
 * arguments are checked before the script is read, and the list is complete before
 * write_output_files is called, so a compile that throws never reaches the writing step.
 */
#include "egadrv/command/command_table.h"
#include "egadrv/dos/call_list.h"
#include "egadrv/output/output_files.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {

int compile_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream&) {
  const CommandOptions o = self.parse(args);
  if (o.positional.size() != 1)
    throw ToolError::usage(o.positional.empty() ? "compile needs a SCRIPT"
                                                : "compile takes one SCRIPT");
  if (!o.file("-o")) throw ToolError::usage("compile needs -o FILE");
  const std::string& path = o.positional[0];
  const CallList list = compile_script_file(path);
  write_output_files({{*o.file("-o"), serialize_call_list(list)}}, out);
  return kExitOk;
}

}  // namespace egadrv::tool
