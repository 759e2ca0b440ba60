// Signals and limits that end or cut the tool short: a closed pipe, a file
// size limit, SIGTERM and SIGINT. Whatever ends the tool, it leaves no
// temporary file behind; a signal ends it by that same signal. Every case
// runs the built executable inside a temporary directory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tool/output/tool_process.h"

namespace egadrv::tool {
namespace {

using testing::line_script;
using testing::start_tool;
using testing::TempDir;
using testing::wait_for;

// The names in `dir` but the ones a case made itself.
std::set<std::string> left_in(const TempDir& dir, std::set<std::string> own) {
  std::set<std::string> left = dir.names();
  for (const std::string& name : own)
    left.erase(name);
  return left;
}

TEST(Signals, AClosedPipeEndsTheToolBySigpipeWithNothingLeft) {
  TempDir dir;
  dir.write("s.egs", line_script);
  // The planes (256 KiB) go to a pipe whose reader takes one byte and goes.
  TempDir shell_dir;
  shell_dir.write("pipe.sh",
                  "cd '" + dir.path().string() +
                      "' && '" EGADRV_TOOL_PATH
                      "' run s.egs -o a.png --planes - 2>err.txt | head -c 1 >/dev/null\n"
                      "echo ${PIPESTATUS[0]}\n");
  std::FILE* shell = ::popen(("bash '" + (shell_dir / "pipe.sh") + "'").c_str(), "r");
  ASSERT_NE(shell, nullptr);
  char status[16] = {};
  ASSERT_NE(std::fgets(status, sizeof status, shell), nullptr);
  ::pclose(shell);
  EXPECT_STREQ(status, "141\n");
  // The statement's line, which goes to standard error, and no message.
  const std::string err = dir.read("err.txt");
  EXPECT_TRUE(err.starts_with("open_display -> ")) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_EQ(left_in(dir, {"s.egs", "err.txt"}), std::set<std::string>{});
}

// With the file size limit below an output's size the write fails, the
// tool reports it (status 1) and removes its temporaries: it is not killed
// by SIGXFSZ.
TEST(Signals, AFileSizeLimitIsAFailedWriteNotAnEnd) {
  TempDir dir, streams;
  dir.write("s.egs", line_script);
  const int raw =
      wait_for(start_tool(dir, streams, {"run", "s.egs", "-o", "a.png", "--planes", "p.bin"}, [] {
        const rlimit limit{100'000, 100'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }));
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(streams.read("stderr"), "p.bin: cannot write: File too large\n");
  EXPECT_EQ(left_in(dir, {"s.egs"}), std::set<std::string>{});
}

// The tool waits to open a FIFO nobody reads, its PNG already written to a
// temporary: SIGTERM or SIGINT then ends it by that signal, and the
// temporary goes.
TEST(Signals, TerminationRemovesTheTemporariesAndEndsByTheSignal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir, streams;
    dir.write("s.egs", line_script);
    ASSERT_EQ(::mkfifo((dir / "f").c_str(), 0666), 0);
    const pid_t child = start_tool(dir, streams, {"run", "s.egs", "-o", "a.png", "--pbm", "f"});
    // Until the temporary is there, the tool has not reached the FIFO.
    for (int i = 0; i < 1000 && left_in(dir, {"s.egs", "f"}).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(left_in(dir, {"s.egs", "f"}).size(), 1u) << "the PNG's temporary";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, signal);
    const int raw = wait_for(child);
    ASSERT_TRUE(WIFSIGNALED(raw));
    EXPECT_EQ(WTERMSIG(raw), signal);
    EXPECT_EQ(left_in(dir, {"s.egs", "f"}), std::set<std::string>{});
    EXPECT_EQ(streams.read("stderr"), "");
  }
}

// DOSBox runs in a process group of its own: SIGTERM to the tool ends the
// whole group (here a stand-in for DOSBox, a script whose own child would
// outlive it), removes the run folder and ends the tool by SIGTERM.
TEST(Signals, TerminationEndsDosboxsProcessGroupAndRemovesTheRunFolder) {
  TempDir dir, streams, temp;
  dir.write("s.egs", line_script);
  dir.write("fake-dosbox", "#!/bin/sh\nsleep 300 &\necho $! > \"$EGADRV_TEST_CHILD\"\nwait\n");
  ASSERT_EQ(::chmod((dir / "fake-dosbox").c_str(), 0755), 0);
  const std::string child_file = streams / "child";
  const pid_t tool = start_tool(dir, streams, {"dosbox", "s.egs"}, [&] {
    ::setenv("EGADRV_DOSBOX", "./fake-dosbox", 1);
    ::setenv("EGADRV_TEST_CHILD", child_file.c_str(), 1);
    ::setenv("TMPDIR", temp.path().c_str(), 1);
  });
  pid_t sleeper = 0;
  for (int i = 0; i < 1000 && sleeper == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string text = streams.read("child");
    if (!text.empty() && text.back() == '\n') sleeper = std::stoi(text);
  }
  ASSERT_NE(sleeper, 0) << "the stand-in did not start";
  EXPECT_FALSE(temp.names().empty()) << "the run folder";
  ::kill(tool, SIGTERM);
  const int raw = wait_for(tool);
  ASSERT_TRUE(WIFSIGNALED(raw));
  EXPECT_EQ(WTERMSIG(raw), SIGTERM);
  // The stand-in's child went with the group (a zombie until its new
  // parent reaps it).
  const auto ended = [](pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    const size_t name_end = fields.rfind(')');
    return name_end != std::string::npos && fields.compare(name_end, 3, ") Z") == 0;
  };
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = ended(sleeper);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
  if (!gone) ::kill(sleeper, SIGKILL);
  EXPECT_EQ(temp.names(), std::set<std::string>{});
}

}  // namespace
}  // namespace egadrv::tool
