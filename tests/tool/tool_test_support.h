/*
 * Gives tests a scratch directory and a way to run the real executable inside it. A test creates a
 * TempDir, writes its input files there, calls run_tool, and then examines the returned status and
 * texts or the files left in the directory. run_tool captures both output streams through hidden
 * files in that same directory, and removes them before returning.
 */
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "driver/frame/entry_table.h"

namespace egadrv::tool::testing {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a modifiable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "egadrv-tool-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  void write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // Lists the top level only; the set makes the order independent of the file system.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      found.insert(entry.path().filename().string());
    return found;
  }

 private:
  std::filesystem::path path_;
};

// What a run of the built egadrv executable left.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the executable in `dir` with `args` (already quoted for the shell).
inline ToolRun run_tool(const TempDir& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path().string() + "' && '" EGADRV_TOOL_PATH "' " + args +
                              " >'" + (dir.path() / ".stdout").string() + "' 2>'" +
                              (dir.path() / ".stderr").string() + "'";
  ToolRun run;
  const int raw = std::system(command.c_str());
  // system returns a wait status, not the exit code; a run ended by a signal is reported as -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = dir.read(".stdout");
  run.err = dir.read(".stderr");
  // Removed so that names() shows only the test's own files and the tool's.
  std::filesystem::remove(dir.path() / ".stdout");
  std::filesystem::remove(dir.path() / ".stderr");
  return run;
}

}  // namespace egadrv::tool::testing
