#pragma once

#include <cstddef>
#include <string>

namespace egadrv::tool {

// The path that names standard input, and the name errors give it.
inline constexpr const char* kStandardInput = "-";
inline constexpr const char* kStandardInputName = "<stdin>";

// Reads a whole file (standard input for "-") into `bytes`, refusing one
// larger than `largest` bytes (a path may name a device that never ends).
// Returns an empty string, or the reason it failed.
std::string read_file(const std::string& path, size_t largest, std::string& bytes);

// The name of an input file in messages.
inline std::string input_name(const std::string& path) {
  return path == kStandardInput ? kStandardInputName : path;
}

}  // namespace egadrv::tool
