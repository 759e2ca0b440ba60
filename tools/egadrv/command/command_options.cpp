/*
 * Sorts a command's words into flags, options with values and positionals in one left-to-right
 * pass, checking each dash word against the two lists the caller passes. The first word that
 * breaks a rule throws, so a caller never receives a half-parsed result.
 */
#include "egadrv/command/command_options.h"

#include <algorithm>

#include "egadrv/tool_error.h"

namespace egadrv::tool {

CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     std::span<const ValueOption> value_options,
                                     std::span<const std::string_view> flag_options) {
  CommandOptions o;
  bool options_end = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is positional, so it can stand for standard input; an empty word is positional
    // too.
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
    const auto option = std::find_if(value_options.begin(), value_options.end(),
                                     [&](const ValueOption& v) { return v.name == a; });
    if (option == value_options.end())
      throw ToolError::usage("unknown option '" + a + "' for " + args[0]);
    // The next word is taken as the value even when it starts with a dash: `-o --pbm x` gives -o
    // the value "--pbm" and leaves x positional.
    if (i + 1 == args.size() || args[i + 1].empty())
      throw ToolError::usage("option " + a + " needs " + std::string(option->needs));
    if (o.files.contains(a)) throw ToolError::usage("option " + a + " given twice");
    o.files.emplace(a, args[++i]);
  }
  return o;
}

}  // namespace egadrv::tool
