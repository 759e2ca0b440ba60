#pragma once

// Running the built egadrv executable as a child process of the test, for
// the output tests that need more control than a shell command gives: the
// signals it starts with, resource limits, or a signal sent while it runs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tool/tool_test_support.h"

namespace egadrv::tool::testing {

// A script drawing one diagonal line, which every output test renders.
inline constexpr const char* line_script = "open_display _ 4 _\nset_color 1\nline 0 0 639 349\n";

// Starts the executable in `dir`, its standard streams on the files
// "stdout" and "stderr" in `streams`; `prepare` runs in the child before
// the exec, after the signals the tool handles are back at their defaults.
inline pid_t start_tool(
    const TempDir& dir, const TempDir& streams, const std::vector<std::string>& args,
    const std::function<void()>& prepare = [] {}) {
  const std::string out = streams / "stdout", err = streams / "stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(EGADRV_TOOL_PATH)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
        ::chdir(dir.path().c_str()) != 0)
      ::_exit(126);
    // The test runner may have been started with some of these ignored,
    // which the tool would then keep ignoring.
    for (const int s : {SIGPIPE, SIGXFSZ, SIGHUP, SIGINT, SIGTERM})
      ::signal(s, SIG_DFL);
    prepare();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

// The child's raw wait status, or -1 when it cannot be had.
inline int wait_for(pid_t child) {
  int raw = 0;
  if (child < 0 || ::waitpid(child, &raw, 0) != child) return -1;
  return raw;
}

}  // namespace egadrv::tool::testing
