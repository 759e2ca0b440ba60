/*
 * Writes a set of files in two passes: each goes to a temporary beside its target, then the
 * temporaries are renamed over the targets in the same order. The list of temporaries is what a
 * failure removes before it throws.
 */
#include "egadrv/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// The index keeps two targets of one call apart, the process number two running tools. Staying in
// the target's folder lets the rename work without crossing file systems.
std::string temporary_path(const std::string& target, size_t index) {
  const std::filesystem::path path(target);
  std::filesystem::path name = "." + path.filename().string() + "." + std::to_string(::getpid()) +
                               "." + std::to_string(index) + ".tmp";
  return (path.parent_path() / name).string();
}

// Returns 0 or the errno of the failure; a failed file is removed.
int write_whole_file(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // Returns before the unlink below: with O_EXCL the failure may mean that the name belongs to an
  // existing file.
  if (fd < 0) return errno;
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as an error, or the loop could spin forever.
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

}  // namespace

void write_output_files(const std::vector<OutputFile>& files) {
  std::vector<std::string> temporaries;
  const auto fail = [&](const std::string& target, int error) {
    for (const std::string& t : temporaries)
      ::unlink(t.c_str());
    throw ToolError::cannot_write(target, std::strerror(error));
  };
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string temporary = temporary_path(files[i].path, i);
    if (const int error = write_whole_file(temporary, files[i].bytes); error != 0)
      fail(files[i].path, error);
    temporaries.push_back(temporary);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      // Saved first, since the unlinks in fail may change errno.
      const int error = errno;
      // The first i temporaries are already renamed: a failure at i = 2 drops names 0 and 1 and
      // removes the rest.
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      fail(files[i].path, error);
    }
  }
}

}  // namespace egadrv::tool
