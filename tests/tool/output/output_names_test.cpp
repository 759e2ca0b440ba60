// Which names the outputs may have: two names of one file are refused, a
// name as long as the folder allows is written, and a write to standard
// output that fails says why. Every case runs the built executable inside a
// temporary directory.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>

#include "tool/output/tool_process.h"

namespace egadrv::tool {
namespace {

using testing::line_script;
using testing::run_tool;
using testing::TempDir;
using testing::ToolRun;

TEST(OutputNames, OneFileUnderTwoNamesIsAUsageErrorAndNothingIsWritten) {
  const struct {
    const char* what;
    std::string args;  // {} stands for the test's directory
  } cases[] = {
      {"dot-slash", "-o a.png --pbm ./a.png"},
      {"through a folder and back", "-o a.png --pbm sub/../a.png"},
      {"absolute", "-o a.png --pbm {}/a.png"},
      {"a symbolic link to a file not made yet", "-o a.png --pbm to-a"},
      {"a symbolic link to an existing file", "--pbm old.pbm --planes to-old"},
      {"a hard link", "--pbm old.pbm --planes hard-old"},
      {"a link to a folder", "-o a.png --pbm to-sub/../a.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("s.egs", line_script);
    dir.write("old.pbm", "old");
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink("a.png", dir.path() / "to-a");
    std::filesystem::create_symlink("old.pbm", dir.path() / "to-old");
    std::filesystem::create_hard_link(dir.path() / "old.pbm", dir.path() / "hard-old");
    std::filesystem::create_directory_symlink("sub", dir.path() / "to-sub");
    const std::set<std::string> before = dir.names();
    std::string args = c.args;
    if (const size_t at = args.find("{}"); at != std::string::npos)
      args.replace(at, 2, dir.path().string());
    const ToolRun r = run_tool(dir, "run s.egs " + args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("are one file, given for two outputs"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("old.pbm"), "old");
  }
  // Standard output redirected to a file is that file.
  {
    TempDir dir;
    dir.write("s.egs", line_script);
    dir.write("case.sh",
              "cd '" + dir.path().string() +
                  "' || exit 99\n'" EGADRV_TOOL_PATH
                  "' run s.egs -o a.png --pbm - >a.png 2>err.txt\necho $? >status.txt\n");
    ASSERT_EQ(std::system(("sh '" + (dir / "case.sh") + "'").c_str()), 0);
    EXPECT_EQ(dir.read("status.txt"), "2\n");
    EXPECT_TRUE(dir.read("err.txt").starts_with(
        "egadrv: 'a.png' and '-' are one file, given for two outputs\n"))
        << dir.read("err.txt");
    EXPECT_EQ(dir.read("a.png"), "");
  }
  // Two files of one name in two folders are two files.
  TempDir dir;
  dir.write("s.egs", line_script);
  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_EQ(run_tool(dir, "run s.egs --pbm a.pbm --planes sub/a.pbm").status, 0);
}

// The temporary a file is written to first carries more than its name:
// with the name as long as the folder takes, it is cut short, not refused.
TEST(OutputNames, ANameAsLongAsTheFolderTakesIsWritten) {
  TempDir dir;
  dir.write("s.egs", line_script);
  const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  const std::string name(static_cast<size_t>(longest > 0 ? longest : NAME_MAX) - 4, 'n');
  const ToolRun r = run_tool(dir, "run s.egs --pbm " + name + ".pbm -o " + name + ".png");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", name + ".pbm", name + ".png"}));
}

// A failed write to standard output names its true reason, whether the
// statements' lines, a listing or an output went there.
TEST(OutputNames, AFailedWriteToStandardOutputSaysWhy) {
  const struct {
    std::string shell;  // run in the test's directory; EGADRV is the tool
    std::string error;
  } cases[] = {
      {"EGADRV run s.egs >&-", "standard output: cannot write: Bad file descriptor"},
      {"EGADRV slots >&-", "standard output: cannot write: Bad file descriptor"},
      {"EGADRV run s.egs --pbm - >&-", "standard output: cannot write: Bad file descriptor"},
      {"ulimit -f 16; EGADRV run s.egs --planes - >out.bin",
       "standard output: cannot write: File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell);
    TempDir dir;
    dir.write("s.egs", line_script);
    std::string command = c.shell;
    command.replace(command.find("EGADRV"), 6, "'" EGADRV_TOOL_PATH "'");
    dir.write("case.sh", "cd '" + dir.path().string() + "' || exit 99\n" + command +
                             " 2>err.txt\necho $? >status.txt\n");
    ASSERT_EQ(std::system(("sh '" + (dir / "case.sh") + "'").c_str()), 0);
    EXPECT_EQ(dir.read("status.txt"), "1\n");
    const std::string err = dir.read("err.txt");
    EXPECT_TRUE(err.ends_with(c.error + "\n")) << err;
  }
}

}  // namespace
}  // namespace egadrv::tool
