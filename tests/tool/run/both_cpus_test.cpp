// The built-in demo and the font specimen, run on the model CPU and on the
// x86 CPU with the genuine image, must draw the same planes and print the
// same results.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "egadrv/command/demo_script.h"
#include "egadrv/run/run_script.h"

namespace egadrv::tool {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ScriptResult run_on(host::CpuKind cpu, std::string_view script) {
  RunOptions options;
  options.cpu = cpu;
  return run_script(script, std::filesystem::path(EGADRV_SOURCE_DIR "/examples"), options);
}

TEST(BothCpus, DemoAndFontSpecimenDrawTheSamePlanesAndResults) {
  const std::string scripts[] = {std::string(demo_script()),
                                 read_file(EGADRV_SOURCE_DIR "/examples/font-specimen.egs")};
  for (const std::string& script : scripts) {
    ASSERT_FALSE(script.empty());
    const ScriptResult model = run_on(host::CpuKind::model, script);
    const ScriptResult x86 = run_on(host::CpuKind::x86, script);
    ASSERT_TRUE(model.ok() && x86.ok());
    EXPECT_EQ(x86.host->cpu_kind(), host::CpuKind::x86);
    EXPECT_EQ(model.output, x86.output);
    EXPECT_TRUE(model.host->machine().adapter.packed_planes() ==
                x86.host->machine().adapter.packed_planes());
    EXPECT_GT(x86.host->machine().adapter.accesses(), 10000u);
  }
}

}  // namespace
}  // namespace egadrv::tool
