#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <span>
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

// An option followed by its value, and what a missing value is called in
// the error ("option -o needs a file name").
struct ValueOption {
  constexpr ValueOption(const char* option, const char* value_is = "a file name")
      : name(option), needs(value_is) {}
  std::string_view name;
  std::string_view needs;
};

// Parses args[1..] (args[0] is the command). Throws ToolError::usage for an
// unknown option, a missing value or an option given twice.
CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     std::span<const ValueOption> value_options,
                                     std::span<const std::string_view> flag_options);
inline CommandOptions parse_command_options(
    const std::vector<std::string>& args, std::initializer_list<ValueOption> value_options,
    std::initializer_list<std::string_view> flag_options = {}) {
  return parse_command_options(args, std::span(value_options.begin(), value_options.size()),
                               std::span(flag_options.begin(), flag_options.size()));
}

}  // namespace egadrv::tool
