#pragma once

#include <string>
#include <vector>

namespace egadrv::tool {

struct OutputFile {
  std::string path;
  std::string bytes;
};

// Writes all the files or none: each is first written completely to a
// temporary file beside its target, and only when all are written are they
// renamed into place, so no target is ever left half-written. Throws
// ToolError::cannot_write naming the target that failed.
void write_output_files(const std::vector<OutputFile>& files);

}  // namespace egadrv::tool
