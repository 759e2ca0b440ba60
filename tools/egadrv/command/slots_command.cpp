/*
 * Prints the driver's entry table, one line a slot: its number and name, each argument as
 * name:kind, and the kind of its result if it has one.
 */
#include <ostream>

#include "driver/frame/entry_table.h"
#include "egadrv/command/command_table.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {

int slots_command(const Command&, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream&) {
  if (args.size() != 1) throw ToolError::usage("slots takes no arguments");
  for (uint8_t k = 0; k < slot_count; ++k) {
    const SlotInfo& info = slot_info(k);
    // The cast is needed because a uint8_t prints as a character: slot 65 would show as "A".
    out << static_cast<int>(k) << " " << info.name;
    for (uint8_t i = 0; i < info.arg_count; ++i)
      out << " " << info.args[i].name << ":" << arg_kind_name(info.args[i].kind);
    if (info.result != ResultKind::none) out << " -> " << result_kind_name(info.result);
    out << "\n";
  }
  return kExitOk;
}

}  // namespace egadrv::tool
