// The worked example host (examples/host/host.asm), assembled with the
// public NASM include, run under DOSBox on the genuine image as a host
// author would run it: it must finish with status 0 (every call kept the
// convention), draw exactly the planes `egadrv run` draws for the scene it
// mirrors, and take from DOS exactly the memory the guide says.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "egadrv/dos/dosbox_run.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"
#include "host/genuine_image.h"
#include "host_interface/host_guide.h"
#include "tool/dos/dosbox_skip.h"

namespace egadrv::tool {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExampleHost, UnderDosItDrawsWhatRunDrawsForItsScene) {
  SKIP_WITHOUT_DOSBOX();
  const std::string program = read_file(EGADRV_EXAMPLE_HOST);
  ASSERT_FALSE(program.empty());
  const auto image = host::genuine_image_file();
  const DosFile files[] = {
      {"EXAMPLE.COM", program},
      {"EGADRV.DRV", {reinterpret_cast<const char*>(image.data()), image.size()}}};
  const std::string outputs[] = {"STATUS.TXT", "PLANES.BIN", "CONSOLE.TXT"};
  auto run = run_program_in_dosbox(files, "EXAMPLE.COM > CONSOLE.TXT", outputs);
  ASSERT_EQ(run["STATUS.TXT"], "0\r\n") << run["CONSOLE.TXT"];

  const std::filesystem::path scene =
      std::filesystem::path(EGADRV_SOURCE_DIR) / "examples/host/scene.egs";
  const ScriptResult r = run_script(read_file(scene), scene.parent_path());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(run["PLANES.BIN"] == planes_output(r.host->machine().adapter))
      << "EXAMPLE.COM and examples/host/scene.egs no longer draw the same planes";

  // The host prints the largest free block before and after open_display
  // (maximum zoom 2): the difference is the guide's figure. And the video
  // mode before open_display comes back with close_display.
  unsigned before = 0, after = 0, mode_before = 0, mode_after = 0;
  ASSERT_EQ(std::sscanf(run["CONSOLE.TXT"].c_str(),
                        "largest free block before open_display: %4x, after: %4x\r\n"
                        "video mode before open_display: %4x, after close_display: %4x",
                        &before, &after, &mode_before, &mode_after),
            4)
      << run["CONSOLE.TXT"];
  EXPECT_EQ(before - after, host_interface::open_display_paragraphs(2));
  EXPECT_EQ(mode_after, mode_before);
  EXPECT_NE(mode_before, 0x0Fu);
}

}  // namespace
}  // namespace egadrv::tool
