#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace egadrv::tool {

// The file name that stands for standard output.
inline constexpr const char* standard_output_name = "-";

struct OutputFile {
  std::string path;
  std::string bytes;
};

// Writes every file, each the way its target asks:
// - "-" goes to `standard_output`;
// - a symbolic link is followed, as far as links lead, and what it points
//   at is written by these rules; the link stays a link;
// - a regular file, or a path where nothing is yet, is written completely
//   to a temporary file in its own directory and renamed over the target,
//   so it is never left half-written;
// - anything else that is not a directory (a FIFO, a character device) is
//   opened and written in place: it cannot be replaced.
// The temporary files are written first, then the targets written in place,
// and only when all of that succeeded are the temporaries renamed. When
// anything fails, every temporary is removed and ToolError::cannot_write
// names the target that failed: no regular target has been touched, but
// what already went to a stream or a device cannot be taken back.
void write_output_files(const std::vector<OutputFile>& files, std::ostream& standard_output);

// Flushes what went to standard output; throws ToolError::cannot_write
// ("standard output: cannot write: REASON") when it could not be written.
void finish_standard_output(std::ostream& standard_output);

// Refuses, as a usage error, one file name given for two outputs, "-" (of
// which there is one) included.
void check_output_names(const std::vector<std::string>& paths);

// Whether one of the outputs goes to standard output. A command's printed
// lines then go to standard error, so that the output is piped on unmixed.
bool has_standard_output(const std::vector<std::string>& paths);

}  // namespace egadrv::tool
