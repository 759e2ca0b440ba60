#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace egadrv::tool {

// A command's arguments: options that take a file name, bare flags, and the
// rest in order. The rules are the tool's: options may come before or after
// the rest, `--` ends them, each may be given once.
struct CommandOptions {
  std::map<std::string, std::string, std::less<>> files;
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> positional;

  const std::string* file(std::string_view option) const {
    const auto it = files.find(option);
    return it == files.end() ? nullptr : &it->second;
  }
  bool flag(std::string_view option) const { return flags.contains(option); }
};

// Parses args[1..] (args[0] is the command). Throws ToolError::usage for an
// unknown option, a missing file name or an option given twice.
CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     std::initializer_list<std::string_view> file_options,
                                     std::initializer_list<std::string_view> flag_options = {});

}  // namespace egadrv::tool
