// The two commands around the DOS host program, end to end: `compile` and
// `dosbox`: its usage and script errors (found before DOSBox starts) and
// the files it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "egadrv/dos/call_list.h"
#include "egadrv/script/script_parser.h"
#include "tool/dos/dosbox_skip.h"
#include "tool/tool_test_support.h"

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
  // Joining the two streams checks in one go that a successful compile prints nothing on either.
  EXPECT_EQ(r.out + r.err, "");
  // The expected bytes come from the same library calls made in this process. The test therefore
  // covers the command's reading and writing, while the format itself is pinned down in
  // call_list_test.cpp.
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
  // With too few arguments the error points at the start of the statement, 1:1, as there is no
  // surplus argument to point at. A missing file gives status 1, the script and usage errors 2.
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
    // The cases share one folder, so a c.bin written by any of them would also fail those that
    // follow.
    EXPECT_FALSE(dir.exists("c.bin"));
  }
}

// Points the tool at a DOSBox that does not exist, for as long as it lives.
class NoDosbox {
 public:
  // The old value is copied into a string before setenv, since the pointer getenv returned need
  // not stay valid once the variable changes. The tool inherits the new value because it is
  // started from this process.
  NoDosbox() {
    if (const char* before = std::getenv("EGADRV_DOSBOX")) before_ = before;
    setenv("EGADRV_DOSBOX", "/nonexistent/dosbox", 1);
  }
  // A variable that was not set is removed again, not left empty, so later tests in the same
  // process see the environment they would have seen without this object.
  ~NoDosbox() {
    if (before_)
      setenv("EGADRV_DOSBOX", before_->c_str(), 1);
    else
      unsetenv("EGADRV_DOSBOX");
  }
  // A copy would restore the variable a second time, perhaps while another object still relies on
  // the false path.
  NoDosbox(const NoDosbox&) = delete;
  NoDosbox& operator=(const NoDosbox&) = delete;

 private:
  // Empty when the variable was not set, which differs from a variable set to an empty string.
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
    EXPECT_TRUE(r.err.starts_with(c.first_line)) << r.err;
    EXPECT_FALSE(dir.exists("s.png"));
  }
  // The counterpart of the cases above: with nothing wrong in script or options the command gets
  // as far as starting DOSBox and fails there. This shows that the false path is really in use.
  const auto r = run_tool(dir, "dosbox good.egs -o s.png");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dosbox: cannot run '/nonexistent/dosbox': No such file or directory\n");
}

// An image `run` refuses, dosbox refuses in the same words before it starts
// DOSBox; one `run` takes (an "ZM" file among them, as DOS's loader takes
// it), dosbox hands on to DOSBox.
TEST(DosboxCommand, ChecksTheImageAsRunDoesBeforeDosboxRuns) {
  TempDir dir;
  dir.write("good.egs", "no_op 1 2 3\n");
  ASSERT_EQ(run_tool(dir, "image -o g.drv").status, 0);
  const std::string genuine = dir.read("g.drv");
  const NoDosbox no_dosbox;
  // Overwrites as many bytes as it is given, so the file keeps its length and only the patched
  // field can be the reason for a refusal. Both values are captured by copy, as the returned
  // function outlives this call.
  const auto put = [](size_t at, std::string bytes) {
    return [at, bytes](std::string& image) { image.replace(at, bytes.size(), bytes); };
  };
  // In an MZ header the word at 0x14 is the initial IP, here made 3. The patch at 0x1C + 2 makes a
  // relocation's segment 0x7000, far outside the image. EA at 512 is a far jump, to 9000:0000.
  // Strings holding NUL bytes need their length given.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    bool refused;
  } cases[] = {
      {"a script", [](std::string& i) { i = "no_op 1 2 3\n"; }, true},
      {"not MZ", put(0, "XY"), true},
      {"cut short", [](std::string& i) { i.resize(600); }, true},
      {"entry point", put(0x14, std::string("\x03\x00", 2)), true},
      {"relocation outside", put(0x1C + 2, std::string("\x00\x70", 2)), true},
      {"init that jumps out", put(512, std::string("\xEA\x00\x00\x00\x90", 5)), true},
      {"ZM", put(0, "ZM"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one damage never adds to another.
    std::string image = genuine;
    c.damage(image);
    dir.write("x.drv", image);
    const auto run = run_tool(dir, "run good.egs --image x.drv");
    const auto dos = run_tool(dir, "dosbox good.egs --image x.drv");
    // Status 2 in either case, so only the message tells a refused image from a DOSBox that could
    // not be started.
    EXPECT_EQ(dos.status, 2);
    if (c.refused) {
      EXPECT_EQ(run.status, 2);
      EXPECT_TRUE(run.err.starts_with("x.drv: ")) << run.err;
      // The whole text is compared, which ties the two commands to the same check: a new refusal
      // in one has to appear in the other.
      EXPECT_EQ(dos.err, run.err);
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(dos.err, "dosbox: cannot run '/nonexistent/dosbox': No such file or directory\n");
    }
  }
}

TEST(DosboxCommand, WritesTheFilesRunWrites) {
  SKIP_WITHOUT_DOSBOX();
  TempDir dir;
  dir.write("s.egs",
            "open_display _ 2 _\nset_clip_window 0 0 639 349\nset_color 1\n"
            "oval 320 175 200 100 1\nset_color 6\ndraw_text 20 \"DOS\" 300 170\n");
  const auto dos = run_tool(dir, "dosbox s.egs -o d.png --aspect --pbm d.pbm --planes d.planes");
  ASSERT_EQ(dos.status, 0) << dos.err;
  EXPECT_TRUE(dos.out.starts_with("open_display -> 0x0000 buffer=0x")) << dos.out;
  // The same script without DOSBox. Text, a filled or outlined shape and two colours give the
  // three pairs of files something to differ in.
  const auto native = run_tool(dir, "run s.egs -o n.png --aspect --pbm n.pbm --planes n.planes");
  ASSERT_EQ(native.status, 0) << native.err;
  EXPECT_TRUE(dir.read("d.png") == dir.read("n.png"));
  EXPECT_TRUE(dir.read("d.pbm") == dir.read("n.pbm"));
  EXPECT_TRUE(dir.read("d.planes") == dir.read("n.planes"));
  // Two empty files would also be equal; the size shows that the planes were really dumped.
  EXPECT_EQ(dir.read("d.planes").size(), 262144u);
}

}  // namespace
}  // namespace egadrv::tool
