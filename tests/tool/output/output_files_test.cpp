// Where the outputs go: standard output, a FIFO, through a symbolic link, a
// regular file replaced whole, and the failures that must leave nothing
// behind. Every case runs the built executable inside a temporary directory;
// none names a real device node (run as root, a wrong implementation would
// replace it).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "host/host.h"
#include "tool/output/tool_process.h"

namespace egadrv::tool {
namespace {

using testing::line_script;
using testing::run_tool;
using testing::start_tool;
using testing::TempDir;
using testing::ToolRun;
using testing::wait_for;

// A script drawing one diagonal line, and how the line it prints starts.
constexpr const char* lines_start = "open_display -> 0x0000 buffer=";

// The files a run of line_script writes to plain new paths, to compare with.
struct Expected {
  std::string pbm, planes, png;
};

Expected expected_outputs() {
  TempDir dir;
  dir.write("s.egs", line_script);
  const ToolRun r = run_tool(dir, "run s.egs --pbm s.pbm --planes s.planes -o s.png");
  EXPECT_EQ(r.status, 0) << r.err;
  return {dir.read("s.pbm"), dir.read("s.planes"), dir.read("s.png")};
}

// Runs the executable in `dir` with its standard output on a pipe, as in
// `egadrv run s.egs --pbm - | pnmtopng`.
ToolRun run_tool_piped(const TempDir& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path().string() + "' && '" EGADRV_TOOL_PATH "' " + args +
                              " 2>'" + (dir.path() / ".stderr").string() + "'";
  ToolRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, got);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = dir.read(".stderr");
  std::filesystem::remove(dir.path() / ".stderr");
  return run;
}

// Runs the executable in `dir` with no file allowed to grow beyond
// `largest_file` bytes and SIGXFSZ ignored, so that a write past the limit
// fails with EFBIG part-way, as on a full disk. Standard output and error go
// to files in `streams`, which the limit holds to as well.
ToolRun run_tool_limited(const TempDir& dir, const TempDir& streams,
                         const std::vector<std::string>& args, rlim_t largest_file) {
  const int raw = wait_for(start_tool(dir, streams, args, [largest_file] {
    const rlimit limit{largest_file, largest_file};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
      ::_exit(126);
  }));
  ToolRun run;
  if (raw == -1) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = streams.read("stdout");
  run.err = streams.read("stderr");
  return run;
}

TEST(OutputFiles, DashWritesToStandardOutputAndTheLinesToStandardError) {
  const Expected expected = expected_outputs();
  TempDir dir;
  dir.write("s.egs", line_script);
  const std::vector<uint8_t> image = host::build_driver_image().serialize();
  const struct {
    const char* args;
    std::string out;
    const char* err;  // how standard error starts
  } cases[] = {
      {"run s.egs --pbm -", expected.pbm, lines_start},
      {"run s.egs --planes - --pbm s.pbm", expected.planes, lines_start},
      {"run s.egs -o -", expected.png, lines_start},
      {"image --model -o -", std::string(image.begin(), image.end()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = run_tool_piped(dir, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == c.out) << r.out.size() << " bytes, " << c.out.size() << " expected";
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
  }
  // The other output of the mixed case went to its file as usual.
  EXPECT_EQ(dir.read("s.pbm"), expected.pbm);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", "s.pbm"}));

  const ToolRun two = run_tool(dir, "run s.egs --pbm - --planes -");
  EXPECT_EQ(two.status, 2);
  EXPECT_TRUE(two.err.starts_with("egadrv: only one output can go to standard output ('-')\n"))
      << two.err;
  EXPECT_EQ(two.out, "");
}

TEST(OutputFiles, AFifoIsWrittenInPlace) {
  const Expected expected = expected_outputs();
  TempDir dir;
  dir.write("s.egs", line_script);
  ASSERT_EQ(::mkfifo((dir / "planes").c_str(), 0666), 0);
  // Opened for reading before the tool runs, so that its open for writing
  // does not wait; a wrong implementation that replaces the FIFO leaves the
  // reader with nothing rather than hanging the test.
  const int fd = ::open((dir / "planes").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::atomic<bool> tool_done = false;
  std::string received;
  std::thread reader([&] {
    char buffer[65536];
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      ::poll(&ready, 1, 50);
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        received.append(buffer, static_cast<size_t>(n));
        continue;
      }
      // No writer left: the end, once the tool has written or is gone.
      const bool ended = n == 0 && !received.empty();
      if (ended || (tool_done && (n == 0 || errno == EAGAIN))) break;
    }
  });
  const ToolRun r = run_tool(dir, "run s.egs --planes planes --pbm s.pbm");
  tool_done = true;
  reader.join();
  ::close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(received == expected.planes) << received.size() << " bytes received";
  struct stat status;
  ASSERT_EQ(::lstat((dir / "planes").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(dir.read("s.pbm"), expected.pbm);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", "planes", "s.pbm"}));
}

TEST(OutputFiles, ACharacterDeviceIsWrittenInPlace) {
  // The test makes its own nodes for the null and full devices inside its
  // directory, so that a wrong implementation can replace only those.
  TempDir dir;
  dir.write("s.egs", line_script);
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
      ::mknod((dir / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0 ||
      ::access((dir / "null").c_str(), W_OK) != 0)
    GTEST_SKIP() << "cannot make device nodes here";
  const struct {
    const char* device;
    int status;
    const char* err;
    std::set<std::string> names;
  } cases[] = {
      {"null", 0, "", {"s.egs", "null", "full", "s.pbm"}},
      // Nothing else is written when the device refuses the bytes.
      {"full", 1, "full: cannot write: No space left on device\n", {"s.egs", "null", "full"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    std::filesystem::remove(dir.path() / "s.pbm");
    const ToolRun r = run_tool(dir, std::string("run s.egs --pbm s.pbm --planes ") + c.device);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.names(), c.names);
    struct stat status;
    ASSERT_EQ(::lstat((dir / c.device).c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
  }
}

TEST(OutputFiles, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  const Expected expected = expected_outputs();
  const struct {
    const char* what;
    // Link name -> where it points; "/..." is absolute, inside the directory.
    std::vector<std::pair<const char*, const char*>> links;
    const char* target;  // the file that gets the picture
  } cases[] = {
      {"to a file", {{"out.pbm", "real.pbm"}}, "real.pbm"},
      {"to nothing yet", {{"out.pbm", "new.pbm"}}, "new.pbm"},
      {"into a directory", {{"out.pbm", "sub/real.pbm"}}, "sub/real.pbm"},
      {"through a link",
       {{"out.pbm", "sub/link.pbm"}, {"sub/link.pbm", "real.pbm"}},
       "sub/real.pbm"},
      {"absolute", {{"out.pbm", "/sub/real.pbm"}}, "sub/real.pbm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("s.egs", line_script);
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("real.pbm", "old");
    dir.write("sub/real.pbm", "old");
    for (const auto& [name, to] : c.links) {
      const std::string points_to = to[0] == '/' ? dir.path().string() + to : to;
      std::filesystem::create_symlink(points_to, dir.path() / name);
    }
    const ToolRun r = run_tool(dir, "run s.egs --pbm out.pbm");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read(c.target), expected.pbm);
    for (const auto& link : c.links)
      EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / link.first)) << link.first;
    // No temporary left beside any of them.
    for (const std::string& name : dir.names())
      EXPECT_FALSE(name.ends_with(".tmp")) << name;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sub"))
      EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
  }
}

TEST(OutputFiles, AnUnwritablePlaceFailsWithStatusOneAndLeavesNothing) {
  // Permission bits do not stop root, who runs these tests here; a path
  // through a regular file, a directory as the target and a missing
  // directory fail for every user alike.
  TempDir dir;
  dir.write("s.egs", line_script);
  dir.write("file", "");
  std::filesystem::create_directory(dir.path() / "dir");
  std::filesystem::create_symlink("file/x.pbm", dir.path() / "link");
  const struct {
    const char* target;
    const char* err;
  } cases[] = {
      {"file/x.pbm", "file/x.pbm: cannot write: Not a directory\n"},
      {"dir", "dir: cannot write: Is a directory\n"},
      {"none/x.pbm", "none/x.pbm: cannot write: No such file or directory\n"},
      {"link", "link: cannot write: Not a directory\n"},
  };
  const std::set<std::string> before = dir.names();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ToolRun r = run_tool(dir, std::string("run s.egs -o s.png --pbm ") + c.target);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.names(), before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "dir"));
  }
}

TEST(OutputFiles, AWriteThatFailsPartWayLeavesEveryTargetAsItWas) {
  TempDir dir, streams;
  dir.write("s.egs", line_script);
  dir.write("s.planes", "old");
  // 100,000 bytes: the PBM (28,011) fits, the planes (262,144) do not.
  const ToolRun files = run_tool_limited(
      dir, streams, {"run", "s.egs", "--pbm", "s.pbm", "--planes", "s.planes"}, 100000);
  EXPECT_EQ(files.status, 1);
  EXPECT_EQ(files.err, "s.planes: cannot write: File too large\n");
  EXPECT_EQ(dir.read("s.planes"), "old");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", "s.planes"}));

  // Standard output is a file under the same limit.
  const ToolRun out = run_tool_limited(dir, streams, {"run", "s.egs", "--planes", "-"}, 100000);
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(out.err.ends_with("standard output: cannot write: File too large\n")) << out.err;
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", "s.planes"}));
}

}  // namespace
}  // namespace egadrv::tool
