/*
 * Builds the tool's errors and prints them. Each factory function fixes the exit status, the usage
 * flag and, where no file is involved, the tool's own name as prefix. All go through the private
 * constructor, which composes the what() text that report later writes.
 */
#include "egadrv/tool_error.h"

#include <ostream>

namespace egadrv::tool {
namespace {

std::string shown(const std::string& file, int line, int column, const std::string& message) {
  if (line == 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

}  // namespace

// The base class is initialised before the members, so shown() reads the file and message before
// they are moved from.
ToolError::ToolError(int status, bool usage, std::string file, int line, int column,
                     std::string message)
    : std::runtime_error(shown(file, line, column, message)),
      status_(status),
      usage_(usage),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

ToolError ToolError::usage(const std::string& problem) {
  return ToolError(kExitError, true, "egadrv", 0, 0, problem);
}

ToolError ToolError::cannot_read(const std::string& file, const std::string& reason) {
  return ToolError(kExitIoError, false, file, 0, 0, "cannot read: " + reason);
}

ToolError ToolError::cannot_write(const std::string& file, const std::string& reason) {
  return ToolError(kExitIoError, false, file, 0, 0, "cannot write: " + reason);
}

ToolError ToolError::in_file(const std::string& file, const std::string& message) {
  return ToolError(kExitError, false, file, 0, 0, message);
}

ToolError ToolError::in_script(const std::string& file, int line, int column,
                               const std::string& message) {
  return ToolError(kExitError, false, file, line, column, message);
}

ToolError ToolError::internal(const std::string& what) {
  return ToolError(kExitError, false, "egadrv", 0, 0, "internal error: " + what);
}

// Does not end the program; the caller has to pass the returned status on.
int report(const ToolError& error, std::string_view usage_text, std::ostream& err) {
  err << error.what() << "\n";
  if (error.is_usage()) err << usage_text;
  return error.status();
}

}  // namespace egadrv::tool
