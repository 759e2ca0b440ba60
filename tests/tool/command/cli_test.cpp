// End-to-end runs of the built executable: exit statuses, messages, and
// which files a run leaves behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/genuine_image.h"
#include "host/host.h"
#include "tool/tool_test_support.h"

namespace egadrv::tool {
namespace {

using testing::run_tool;
using testing::TempDir;

// Relative names, as each run's files are looked for in its own TempDir. The success test and the
// script error test share this list, so the error test asks for the same four files and must find
// none of them.
constexpr const char* kAllOutputs = "-o s.png --pbm s.pbm --planes s.planes --trace s.trace";

// Looks only at the signature and the IHDR chunk, so a true result proves the size of the picture
// and says nothing about its pixels.
bool is_png(const std::string& file, uint32_t width, uint32_t height) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the 8 of the signature plus a whole IHDR chunk: length 4, type 4, data 13,
  // checksum 4. Testing the length first keeps substr(12, 4) from throwing and the reads at 16 to
  // 23 in range when the file is short or empty.
  if (file.size() < 33 || file.substr(0, 8) != signature || file.substr(12, 4) != "IHDR")
    return false;
  // PNG numbers are big-endian. The cast to uint8_t must come before the widening: 640 is stored
  // as 00 00 02 80, and where char is signed the 80 would otherwise widen to FFFFFF80 and spoil
  // the sum.
  const auto word = [&](size_t at) {
    return uint32_t(uint8_t(file[at])) << 24 | uint32_t(uint8_t(file[at + 1])) << 16 |
           uint32_t(uint8_t(file[at + 2])) << 8 | uint32_t(uint8_t(file[at + 3]));
  };
  return word(16) == width && word(20) == height;
}

// "0x...." for the paragraphs the built-in genuine image reports it occupies.
std::string genuine_paragraphs() {
  char paragraphs[16];
  std::snprintf(
      paragraphs, sizeof paragraphs, "0x%04x",
      static_cast<unsigned>(host::MzImage::parse(host::genuine_image_file()).load_paragraphs()));
  // The return type makes a std::string from the local array, so nothing points into it
  // afterwards.
  return paragraphs;
}

// By default the tool runs the genuine image on the x86 CPU.
TEST(Cli, RunWritesEveryOutputAskedFor) {
  TempDir dir;
  dir.write("s.egs", "init 0xA55B\nno_op 1 2 3\n");
  const auto r = run_tool(dir, std::string("run s.egs ") + kAllOutputs + " --aspect");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with("init -> " + genuine_paragraphs() + " interface_code=0x000d"))
      << r.out;
  // --aspect stretches the 350 scan lines to 480; without it the demo test below expects 640 by
  // 350.
  EXPECT_TRUE(is_png(dir.read("s.png"), 640, 480));
  // The header "P4\n640 350\n" is 11 bytes, then come 350 rows of 80 bytes, one bit a pixel:
  // 28,000.
  EXPECT_EQ(dir.read("s.pbm").size(), 11u + 28000);
  // 262,144 is 4 times 65,536: each plane in full, not just the 28,000 offsets on the screen.
  EXPECT_EQ(dir.read("s.planes").size(), 262144u);
  EXPECT_TRUE(dir.read("s.trace").starts_with("int 21 4a ")) << dir.read("s.trace");
  // The whole set of names is compared, so a stray temporary file fails the test as surely as a
  // missing output.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"s.egs", "s.png", "s.pbm", "s.planes", "s.trace"}));
}

TEST(Cli, AScriptErrorWritesNoFile) {
  TempDir dir;
  dir.write("bad.egs", "no_op 1 2 3\n\nno_op 1 2 3 4\n");
  // The length is given because a plain literal would end at the NUL. The text before it has 11
  // characters, so the NUL is the 12th, which is the column the error names.
  dir.write("text.egs", std::string("no_op 1 2 3\0", 12));
  struct Case {
    std::string script;
    std::string error;
  };
  // In "no_op 1 2 3 4" the surplus 4 stands in column 13, and the empty second line still counts,
  // hence 3:13.
  std::vector<Case> cases = {
      {"bad.egs", "bad.egs:3:13: no_op takes 3 arguments (a b c), got 4\n"},
      {"text.egs", "text.egs:1:12: not a text file: NUL byte\n"},
  };
  // Taken before the first run, so that after each case the folder can be compared with exactly
  // what the test put there.
  const std::set<std::string> scripts = dir.names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = run_tool(dir, "run " + c.script + " " + kAllOutputs);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(dir.names(), scripts);
  }
}

TEST(Cli, UsageAndIoErrorsHaveTheirExitStatus) {
  TempDir dir;
  dir.write("s.egs", "no_op 1 2 3\n");
  // Status 2 stands for a wrong command line, status 1 for a file that cannot be read or written.
  // The messages are matched as prefixes; those ending in "usage: " also require the usage text to
  // follow the error directly.
  const struct {
    const char* args;
    int status;
    const char* err;
  } cases[] = {
      {"", 2, "egadrv: no command\nusage: "},
      {"paint s.egs", 2, "egadrv: unknown command 'paint'\nusage: "},
      {"run", 2, "egadrv: run needs a SCRIPT\nusage: "},
      {"run s.egs s.egs", 2, "egadrv: run takes one SCRIPT\n"},
      {"run s.egs --png x.png", 2, "egadrv: unknown option '--png' for run\n"},
      {"run s.egs -o", 2, "egadrv: option -o needs a file name\n"},
      {"run s.egs -o a.png -o b.png", 2, "egadrv: option -o given twice\n"},
      {"run s.egs -o a.png --pbm a.png", 2, "egadrv: 'a.png' given for two outputs\n"},
      {"run s.egs --aspect", 2, "egadrv: --aspect needs -o FILE.png\n"},
      {"image", 2, "egadrv: image needs -o FILE\n"},
      {"image -o d.exe --pbm x", 2, "egadrv: unknown option '--pbm' for image\n"},
      {"image -o d.exe --cpu x86", 2, "egadrv: unknown option '--cpu' for image\n"},
      {"image --info -o d.exe", 2, "egadrv: image takes -o FILE or --info, not both\n"},
      {"run s.egs --cpu arm", 2, "egadrv: option --cpu needs x86 or model\n"},
      {"demo --cpu x86 --cpu model", 2, "egadrv: option --cpu given twice\n"},
      {"run s.egs --model", 2, "egadrv: unknown option '--model' for run\n"},
      {"demo x.egs", 2, "egadrv: demo takes no SCRIPT\n"},
      {"run missing.egs -o a.png", 1, "missing.egs: cannot read: No such file or directory\n"},
      {"run . -o a.png", 1, ".: cannot read: Is a directory\n"},
      {"run s.egs --image none.exe", 1, "none.exe: cannot read: No such file or directory\n"},
      {"run s.egs -o a.png --pbm no/dir/a.pbm", 1, "no/dir/a.pbm: cannot write: No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run_tool(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    // This matters most for the last case: a.png could be written, but as a.pbm cannot, neither
    // file may be left behind.
    EXPECT_EQ(dir.names(), std::set<std::string>{"s.egs"});
  }
  const auto help = run_tool(dir, "help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: egadrv run"));
}

TEST(Cli, ImageWritesTheDriverImagesThatRunLoads) {
  TempDir dir;
  dir.write("s.egs", "init 0xA55A\nno_op 1 2 3\n");
  ASSERT_EQ(run_tool(dir, "image -o drv.exe").status, 0);
  ASSERT_EQ(run_tool(dir, "image --model -o model.exe").status, 0);
  const std::span<const uint8_t> genuine = host::genuine_image_file();
  // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files, which EXPECT_EQ
  // would do.
  EXPECT_TRUE(dir.read("drv.exe") == std::string(genuine.begin(), genuine.end()));
  const std::vector<uint8_t> expected = host::build_driver_image().serialize();
  EXPECT_TRUE(dir.read("model.exe") == std::string(expected.begin(), expected.end()));

  // The model image goes with --cpu model. Its init reports another value than the genuine image
  // does, so the first words of the output tell which of the two really ran.
  const auto good = run_tool(dir, "run --cpu model --image model.exe s.egs --pbm s.pbm");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_TRUE(good.out.starts_with("init -> 0x0452")) << good.out;
  // The image named with its CPU, the built-in image, and the image file with the CPU left to the
  // default must all come out as the genuine image on the x86.
  for (const char* args : {"run --cpu x86 --image drv.exe s.egs", "run --cpu x86 s.egs",
                           "run --image drv.exe s.egs"}) {
    const auto x86 = run_tool(dir, args);
    EXPECT_EQ(x86.status, 0) << x86.err;
    EXPECT_TRUE(x86.out.starts_with("init -> " + genuine_paragraphs())) << x86.out;
  }

  const auto info = run_tool(dir, "image --info");
  EXPECT_EQ(info.status, 0) << info.err;
  // The expected text is built from the image itself, so a rebuilt image needs no edit here. stoul
  // with base 16 accepts the 0x prefix and the paragraphs are then written in decimal: 0x0100
  // would show as 256.
  EXPECT_EQ(info.out,
            "genuine image: " + std::to_string(genuine.size()) + " bytes, load module " +
                std::to_string(host::MzImage::parse(genuine).module.size()) + " bytes, " +
                std::to_string(std::stoul(genuine_paragraphs(), nullptr, 16)) +
                " paragraphs loaded\ncompiler: " + std::string(host::genuine_image_compiler()) +
                "\nlinker: " + std::string(host::genuine_image_linker()) + "\n");
  EXPECT_NE(host::genuine_image_compiler().find("clang"), std::string_view::npos);
  EXPECT_NE(host::genuine_image_linker().find("LLD"), std::string_view::npos);
  const auto model_info = run_tool(dir, "image --model --info");
  EXPECT_TRUE(
      model_info.out.starts_with("model image: " + std::to_string(expected.size()) + " bytes, "))
      << model_info.out;

  dir.write("cut.exe", dir.read("model.exe").substr(0, 1000));
  // The successful run above left this file. Unless it goes first, the last check of this test
  // could not tell whether the refused run wrote one.
  std::filesystem::remove(dir.path() / "s.pbm");
  const auto bad = run_tool(dir, "run --image cut.exe s.egs --pbm s.pbm");
  // The file can be read but its contents are wrong, so the status is 2, unlike the 1 for an image
  // file that does not exist.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "cut.exe: image file is truncated: the header gives " +
                         std::to_string(expected.size()) + " bytes, the file has 1000\n");
  EXPECT_FALSE(dir.exists("s.pbm"));
}

// "-" as SCRIPT or as --image FILE reads standard input; its errors name
// it <stdin>.
TEST(Cli, ScriptsAndImagesComeFromStandardInputAsFromFiles) {
  TempDir dir;
  dir.write("s.egs", "init 0xA55B\nno_op 1 2 3\nclose_display\n");
  dir.write("bad.egs", "no_op 1 2 3\n\nno_op 1 2 3 4\n");
  ASSERT_EQ(run_tool(dir, "image -o drv.exe").status, 0);

  // The reference for both piped runs. The image piped in the second one is the genuine image,
  // which this run uses by default, so output and picture must be equal.
  const auto from_file = run_tool(dir, "run s.egs --pbm file.pbm");
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  for (const char* args :
       {"run - --pbm piped.pbm < s.egs", "run --image - s.egs --pbm piped.pbm < drv.exe"}) {
    SCOPED_TRACE(args);
    const auto piped = run_tool(dir, args);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, from_file.out);
    EXPECT_EQ(dir.read("piped.pbm"), dir.read("file.pbm"));
  }
  ASSERT_EQ(run_tool(dir, "compile s.egs -o file.calls").status, 0);
  ASSERT_EQ(run_tool(dir, "compile - -o piped.calls < s.egs").status, 0);
  EXPECT_EQ(dir.read("piped.calls"), dir.read("file.calls"));

  const auto bad = run_tool(dir, "run - < bad.egs");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "<stdin>:3:13: no_op takes 3 arguments (a b c), got 4\n");
  // There is only one standard input, so the pair is refused as a usage error, although each "-"
  // is accepted alone.
  const auto both = run_tool(dir, "run - --image - < s.egs");
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.err.starts_with("egadrv: SCRIPT and --image cannot both be standard input\n"))
      << both.err;
}

TEST(Cli, DemoWritesAPngByDefault) {
  TempDir dir;
  const auto r = run_tool(dir, "demo");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(is_png(dir.read("demo.png"), 640, 350));
  // --aspect is allowed here because -o names a PNG.
  EXPECT_EQ(run_tool(dir, "demo -o wide.png --aspect").status, 0);
  EXPECT_TRUE(is_png(dir.read("wide.png"), 640, 480));
}

}  // namespace
}  // namespace egadrv::tool
