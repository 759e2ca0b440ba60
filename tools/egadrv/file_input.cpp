/*
 * Reads a file or standard input in 64 KiB pieces through one owning pointer, whose deleter closes
 * an opened file but leaves stdin open.
 */
#include "egadrv/file_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace egadrv::tool {

namespace {

int keep_open(std::FILE*) {
  return 0;
}

}  // namespace

std::string read_file(const std::string& path, size_t largest, std::string& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file =
      path == kStandardInput ? std::unique_ptr<std::FILE, int (*)(std::FILE*)>(stdin, &keep_open)
                             : std::unique_ptr<std::FILE, int (*)(std::FILE*)>(
                                   std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::strerror(errno);
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, got);
    // Checked after each piece, so endless input stops within one buffer of the limit; bytes then
    // keeps what was read.
    if (bytes.size() > largest) return "larger than " + std::to_string(largest >> 20) + " MiB";
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return std::strerror(errno);
  return {};
}

}  // namespace egadrv::tool
