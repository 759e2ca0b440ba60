/*
 * Parses a command's words in one pass into flags, options with file names and positionals,
 * against two lists supplied by the caller. An error throws at the first offending word, so no
 * partial result is returned.
 */
#include "egadrv/command_options.h"

#include <algorithm>

#include "egadrv/tool_error.h"

namespace egadrv::tool {

CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     std::initializer_list<std::string_view> file_options,
                                     std::initializer_list<std::string_view> flag_options) {
  CommandOptions o;
  bool options_end = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      o.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (std::find(flag_options.begin(), flag_options.end(), a) != flag_options.end()) {
      o.flags.insert(a);
      continue;
    }
    // Only dash words other than "-", "--" and the known flags get here, so a word not in
    // file_options is unknown.
    if (std::find(file_options.begin(), file_options.end(), a) == file_options.end())
      throw ToolError::usage("unknown option '" + a + "' for " + args[0]);
    if (i + 1 == args.size() || args[i + 1].empty())
      throw ToolError::usage("option " + a + " needs a file name");
    if (o.files.contains(a)) throw ToolError::usage("option " + a + " given twice");
    // Stepping over the value keeps it from being parsed again: {"run", "-o", "a.png", "s"} stores
    // a.png under -o and leaves s as the only positional.
    o.files.emplace(a, args[++i]);
  }
  return o;
}

}  // namespace egadrv::tool
