#pragma once

#include <cstddef>
#include <string>

namespace egadrv::tool {

// Reads a whole file into `bytes`, refusing one larger than `largest` bytes
// (a path may name a device that never ends). Returns an empty string, or
// the reason it failed.
std::string read_file(const std::string& path, size_t largest, std::string& bytes);

}  // namespace egadrv::tool
