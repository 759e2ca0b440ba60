// The two commands around the DOS host program, end to end: `compile` and
// the usage and script errors of `dosbox` (found before DOSBox is started).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "egadrv/call_list.h"
#include "egadrv/script_parser.h"
#include "tool_test_support.h"

namespace egadrv::tool {
namespace {

using testing::run_tool;
using testing::TempDir;

TEST(CompileCommand, WritesTheCallListOfTheScript) {
  TempDir dir;
  const std::string script = "init 0xA55B\nopen_display _ 2 _\ndot_pattern 2 [1 2 3 4]\n";
  dir.write("s.egs", script);
  const auto r = run_tool(dir, "compile s.egs -o s.bin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  // The expected bytes come from the same parser, compiler and serializer called in-process, so
  // this checks that the command passes the script through them unchanged, not the byte format
  // itself.
  EXPECT_EQ(dir.read("s.bin"), serialize_call_list(compile_calls(parse_script(script, {}))));
}

TEST(CompileCommand, ErrorsWriteNoFile) {
  TempDir dir;
  dir.write("bad.egs", "no_op 1 2\n");
  dir.write("good.egs", "no_op 1 2 3\n");
  struct Case {
    const char* args;
    int status;
    const char* first_line;
  };
  // Status 2 marks a mistake in the arguments or the script, and status 1 a script that cannot be
  // read. The "cannot read: " entry stops before the system's reason, which is why messages are
  // compared by their start.
  const Case cases[] = {
      {"compile bad.egs -o c.bin", 2, "bad.egs:1:1: no_op takes 3 arguments (a b c), got 2"},
      {"compile missing.egs -o c.bin", 1, "missing.egs: cannot read: "},
      {"compile good.egs", 2, "egadrv: compile needs -o FILE"},
      {"compile -o c.bin", 2, "egadrv: compile needs a SCRIPT"},
      {"compile good.egs bad.egs -o c.bin", 2, "egadrv: compile takes one SCRIPT"},
      {"compile good.egs -o c.bin --pbm x", 2, "egadrv: unknown option '--pbm' for compile"},
      {"compile good.egs -o c.bin -o d.bin", 2, "egadrv: option -o given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run_tool(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.starts_with(c.first_line)) << r.err;
    // The directory is shared by all the cases, so a file left by one would fail the later ones
    // too.
    EXPECT_FALSE(dir.exists("c.bin"));
  }
}

// Points the tool at a DOSBox that does not exist, for as long as it lives.
class NoDosbox {
 public:
  NoDosbox() {
    // The value is copied before setenv runs, because setenv may invalidate the pointer getenv
    // returned.
    if (const char* before = std::getenv("EGADRV_DOSBOX")) before_ = before;
    setenv("EGADRV_DOSBOX", "/nonexistent/dosbox", 1);
  }
  ~NoDosbox() {
    if (before_)
      setenv("EGADRV_DOSBOX", before_->c_str(), 1);
    else
      unsetenv("EGADRV_DOSBOX");
  }
  // A copy's destructor would put the environment back while the original still relied on the
  // override.
  NoDosbox(const NoDosbox&) = delete;
  NoDosbox& operator=(const NoDosbox&) = delete;

 private:
  // Empty when the variable was unset, so that the destructor removes it; a variable set to "" is
  // restored as "".
  std::optional<std::string> before_;
};

TEST(DosboxCommand, UsageAndScriptErrorsComeBeforeDosboxRuns) {
  TempDir dir;
  dir.write("bad.egs", "frobnicate\n");
  dir.write("good.egs", "no_op 1 2 3\n");
  // No DOSBox at all: whatever is reported was found before one was needed.
  const NoDosbox no_dosbox;
  struct Case {
    const char* args;
    const char* first_line;
  };
  const Case cases[] = {
      {"dosbox bad.egs -o s.png", "bad.egs:1:1: unknown slot name 'frobnicate'"},
      {"dosbox good.egs --trace s.trace", "egadrv: unknown option '--trace' for dosbox"},
      {"dosbox good.egs --aspect", "egadrv: --aspect needs -o FILE.png"},
      {"dosbox good.egs -o s.png --pbm s.png", "egadrv: 's.png' given for two outputs"},
      {"dosbox", "egadrv: dosbox needs a SCRIPT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run_tool(dir, c.args);
    EXPECT_EQ(r.status, 2);
    // A missing DOSBox also ends with status 2, so only the message shows that the error was found
    // first.
    EXPECT_TRUE(r.err.starts_with(c.first_line)) << r.err;
    EXPECT_FALSE(dir.exists("s.png"));
  }
  // With usable arguments and a valid script, the missing DOSBox is finally what gets reported,
  // even though the file given as the image is only a script.
  const auto r = run_tool(dir, "dosbox good.egs --image good.egs -o s.png");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dosbox: cannot run '/nonexistent/dosbox': No such file or directory\n");
}

}  // namespace
}  // namespace egadrv::tool
