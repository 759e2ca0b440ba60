// `egadrv interface`: the host interface without a build tree. What it
// writes is what the build generates, and a host author can assemble the
// example host from it alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host_interface/host_guide.h"
#include "host_interface/host_interface.h"
#include "tool/tool_test_support.h"

namespace egadrv::tool {
namespace {

using testing::run_tool;
using testing::TempDir;

// Binary mode and istreambuf_iterator keep each byte, white space included. A file that cannot be
// opened gives an empty string and no error, so a wrong path shows up as a failed comparison.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InterfaceCommand, AFolderGetsTheIncludeTheDocumentsAndThePicture) {
  TempDir dir;
  const auto r = run_tool(dir, "interface -o inc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(dir.read("inc/slots.inc") == host_interface::nasm_include());
  EXPECT_TRUE(dir.read("inc/host-interface.md") == host_interface::markdown());
  EXPECT_TRUE(dir.read("inc/host-guide.md") == host_interface::host_guide());
  EXPECT_TRUE(dir.read("inc/coordinates.png") ==
              read_file(EGADRV_SOURCE_DIR "/docs/coordinates.png"));

  // The example host assembled with that include alone is the one the
  // build assembles (and the DOSBox test runs).
  const std::string command = "'" EGADRV_NASM_PATH "' -f bin -w+error -I '" + dir / "inc" +
                              "/' -o '" + dir / "EXAMPLE.COM" +
                              "' '" EGADRV_SOURCE_DIR "/examples/host/host.asm'";
  // The paths are in single quotes for the shell, and -w+error makes NASM fail on warnings too.
  // The only include folder named is the one just written, so the source must find slots.inc
  // there.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(dir.read("EXAMPLE.COM") == read_file(EGADRV_EXAMPLE_HOST));
}

TEST(InterfaceCommand, EachPartAloneAndItsErrors) {
  TempDir dir;
  // "-" as the file name sends the part to standard output, which must then hold nothing else.
  const auto nasm = run_tool(dir, "interface --nasm -");
  EXPECT_EQ(nasm.status, 0) << nasm.err;
  EXPECT_TRUE(nasm.out == host_interface::nasm_include());

  // Parts may be asked for together, each into its own file. The r.md written here is also needed
  // below, where it is the plain file that -o cannot use as a folder.
  const auto two = run_tool(dir, "interface --reference r.md --guide g.md");
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_TRUE(dir.read("r.md") == host_interface::markdown());
  EXPECT_TRUE(dir.read("g.md") == host_interface::host_guide());

  // Naming x for two parts is a usage error, status 2; a folder that cannot be made is status 1.
  const struct {
    const char* args;
    int status;
    const char* message;
  } errors[] = {
      {"interface", 2, "egadrv: interface needs -o DIR"},
      {"interface --nasm a.inc extra", 2, "egadrv: interface takes no arguments"},
      {"interface --nasm x --guide x", 2, "egadrv: "},
      {"interface -o r.md", 1, "r.md: cannot write: not a directory"},
      {"interface -o no/such/dir", 1, "no/such/dir: cannot write: No such file or directory"},
  };
  for (const auto& e : errors) {
    const auto r = run_tool(dir, e.args);
    EXPECT_EQ(r.status, e.status) << e.args;
    EXPECT_TRUE(r.err.starts_with(e.message)) << e.args << ": " << r.err;
  }
  // Refused command lines must not have written the part they named first.
  EXPECT_FALSE(dir.exists("a.inc"));
  EXPECT_FALSE(dir.exists("x"));
}

}  // namespace
}  // namespace egadrv::tool
