#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace egadrv::tool {

// The tool's exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;  // an input could not be read or an output not written
inline constexpr int kExitError = 2;    // a usage error, a script error or an unusable image

// Everything that stops the tool: the exit status it ends with, where it
// happened and what went wrong. what() is the line the user sees:
//   "egadrv: PROBLEM"          a usage error (followed by the usage text)
//   "FILE: message"            a file, an image, an output
//   "FILE:LINE:COL: message"   a place in a script
class ToolError : public std::runtime_error {
 public:
  static ToolError usage(const std::string& problem);
  static ToolError cannot_read(const std::string& file, const std::string& reason);
  static ToolError cannot_write(const std::string& file, const std::string& reason);
  // An error in `file` with status kExitError (an image, a refused output).
  static ToolError in_file(const std::string& file, const std::string& message);
  // An error at a place in a script, with status kExitError.
  static ToolError in_script(const std::string& file, int line, int column,
                             const std::string& message);
  // A fault of the tool itself or a resource the system refused (memory),
  // found as an exception no part of the tool expected: "egadrv: internal
  // error: WHAT", with status kExitError.
  static ToolError internal(const std::string& what);

  int status() const { return status_; }
  bool is_usage() const { return usage_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0 when the error has no place in a file
  int column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  ToolError(int status, bool usage, std::string file, int line, int column, std::string message);

  int status_;
  bool usage_;
  std::string file_;
  int line_;
  int column_;
  std::string message_;
};

// The one place an error reaches the user: writes its line (and the usage
// text after a usage error) to `err` and returns its exit status.
int report(const ToolError& error, std::string_view usage_text, std::ostream& err);

}  // namespace egadrv::tool
