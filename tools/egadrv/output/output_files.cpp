#include "egadrv/output/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "egadrv/output/descriptor_buffer.h"
#include "egadrv/output/signal_cleanup.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// How one target is written.
enum class Way {
  standard_output,
  in_place,  // opened and written where it is
  replaced,  // a temporary file renamed over it
};

struct Target {
  Way way = Way::replaced;
  std::string path;       // what is written: the target behind any symbolic links
  std::string temporary;  // Way::replaced: the file renamed over `path`
};

// The most symbolic links followed before giving up, as the kernel does.
constexpr int most_links = 40;

// An error number, or 0.
using Errno = int;

// Follows symbolic links from `path` to what they lead to: a file that is
// no link, or a path where nothing is. A relative link is taken from the
// directory the link is in.
Errno through_links(std::filesystem::path& path) {
  for (int links = 0;; ++links) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(status.st_mode)) return 0;
    if (links == most_links) return ELOOP;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) return error.value();
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
}

// The temporary for target `index` beside `path`: ".NAME.PID.INDEX.tmp",
// with NAME cut short where the whole would pass the longest name the
// folder takes (the target's own name may be as long as that).
std::string temporary_name(const std::filesystem::path& path, size_t index) {
  const std::string suffix =
      "." + std::to_string(::getpid()) + "." + std::to_string(index) + ".tmp";
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t room = longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
  std::string name = path.filename().string();
  if (1 + name.size() + suffix.size() > room) name.resize(room - 1 - suffix.size());
  return "." + name + suffix;
}

// How `file` is written and where; on a failure the error number.
Errno plan(const std::string& file, size_t index, Target& target) {
  if (file == standard_output_name) {
    target.way = Way::standard_output;
    return 0;
  }
  std::filesystem::path path(file);
  if (const Errno error = through_links(path); error != 0) return error;
  target.path = path.string();
  struct stat status;
  if (::stat(target.path.c_str(), &status) != 0) {
    if (errno != ENOENT) return errno;
  } else if (S_ISDIR(status.st_mode)) {
    return EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    target.way = Way::in_place;
    return 0;
  }
  target.way = Way::replaced;
  target.temporary = (path.parent_path() / temporary_name(path, index)).string();
  return 0;
}

Errno write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Writes `bytes` to the file `path` opened with `flags`; a new file that
// could not be written whole is removed.
Errno write_file(const std::string& path, int flags, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return errno;
  Errno error = write_all(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0 && (flags & O_CREAT)) ::unlink(path.c_str());
  return error;
}

// Writes `bytes` (none to only flush) to `stream`; on a failure the error
// number.
Errno write_stream(std::ostream& stream, const std::string& bytes) {
  errno = 0;
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (stream.flush()) return 0;
  // The stream keeps no reason. The tool's standard output keeps the first
  // one (an earlier write may have failed: the stream, bad since, made no
  // system call now); for another stream the failed write below it left
  // one in errno.
  if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf()))
    if (buffer->error() != 0) return buffer->error();
  return errno != 0 ? errno : EIO;
}

// The name a target has in a message.
std::string shown_name(const std::string& file) {
  return file == standard_output_name ? "standard output" : file;
}

Errno write_target(const Target& target, const std::string& bytes, std::ostream& standard_output) {
  switch (target.way) {
    case Way::standard_output:
      return write_stream(standard_output, bytes);
    case Way::in_place:
      return write_file(target.path, 0, bytes);
    case Way::replaced:
      return write_file(target.temporary, O_CREAT | O_EXCL, bytes);
  }
  return EINVAL;
}

}  // namespace

void write_output_files(const std::vector<OutputFile>& files, std::ostream& standard_output) {
  std::vector<Target> targets(files.size());
  std::vector<std::string> temporaries;  // written and not yet renamed
  // Every temporary, from before it is made until it is renamed or
  // removed: a signal that ends the tool meanwhile removes it.
  std::vector<std::unique_ptr<RemovedOnSignal>> on_signal;
  const auto fail = [&](size_t i, Errno error) {
    for (const std::string& t : temporaries)
      ::unlink(t.c_str());
    throw ToolError::cannot_write(shown_name(files[i].path), std::strerror(error));
  };
  const auto write = [&](size_t i) {
    if (const Errno error = write_target(targets[i], files[i].bytes, standard_output); error != 0)
      fail(i, error);
  };
  for (size_t i = 0; i < files.size(); ++i)
    if (const Errno error = plan(files[i].path, i, targets[i]); error != 0) fail(i, error);
  // The temporaries first: a failure among them has touched no target yet.
  for (size_t i = 0; i < files.size(); ++i) {
    if (targets[i].way != Way::replaced) continue;
    on_signal.push_back(std::make_unique<RemovedOnSignal>(targets[i].temporary));
    write(i);
    temporaries.push_back(targets[i].temporary);
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (targets[i].way != Way::replaced) write(i);
  for (size_t i = 0; i < files.size(); ++i) {
    if (targets[i].way != Way::replaced) continue;
    // On a failure this temporary and the ones after it are removed.
    if (std::rename(targets[i].temporary.c_str(), targets[i].path.c_str()) != 0) fail(i, errno);
    temporaries.erase(temporaries.begin());
  }
}

namespace {

// What an output's name stands for, so that two names of one file compare
// equal (a name and "./name", a symbolic link and its target, a relative
// and an absolute path, a hard link): through any symbolic links, the
// file's device and inode when it exists, or else its folder's and its own
// name. A name whose place cannot be looked up stands for itself; writing
// it reports why.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // a file not made yet: its name in that folder; else "", or the whole path
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity(const std::string& file) {
  if (file == standard_output_name) {
    // Standard output redirected to a regular file is that file: an output
    // renamed over it would leave what went to standard output unlinked.
    struct stat status;
    if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode))
      return {status.st_dev, status.st_ino, ""};
    return {0, 0, file};
  }
  std::filesystem::path path(file);
  if (through_links(path) != 0) return {0, 0, file};
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) return {status.st_dev, status.st_ino, ""};
  if (errno != ENOENT) return {0, 0, file};
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  if (path.filename().empty() || ::stat(folder.c_str(), &status) != 0) return {0, 0, file};
  return {status.st_dev, status.st_ino, path.filename().string()};
}

}  // namespace

void check_output_names(const std::vector<std::string>& paths) {
  std::vector<FileIdentity> seen;
  for (const std::string& p : paths) {
    const FileIdentity id = identity(p);
    const auto same = std::ranges::find(seen, id);
    if (same == seen.end()) {
      seen.push_back(id);
      continue;
    }
    const std::string& other = paths[static_cast<size_t>(same - seen.begin())];
    if (p == standard_output_name && other == standard_output_name)
      throw ToolError::usage("only one output can go to standard output ('-')");
    if (other == p) throw ToolError::usage("'" + p + "' given for two outputs");
    throw ToolError::usage("'" + other + "' and '" + p + "' are one file, given for two outputs");
  }
}

bool has_standard_output(const std::vector<std::string>& paths) {
  return std::ranges::find(paths, standard_output_name) != paths.end();
}

void finish_standard_output(std::ostream& standard_output) {
  if (const Errno error = write_stream(standard_output, {}); error != 0)
    throw ToolError::cannot_write(shown_name(standard_output_name), std::strerror(error));
}

}  // namespace egadrv::tool
