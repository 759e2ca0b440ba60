/*
 * Checks that the built-in demo script equals the example file byte for byte and runs without a
 * folder to load from.
 */
#include "egadrv/command/demo_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "egadrv/run/run_script.h"

namespace egadrv::tool {
namespace {

TEST(DemoScript, IsTheExampleFileAndRunsWithoutFiles) {
  std::ifstream file(EGADRV_SOURCE_DIR "/examples/demo.egs", std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file that cannot be opened reads as empty and stops the test here.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(demo_script(), source);

  const ScriptResult r = run_script(demo_script(), std::nullopt);
  EXPECT_TRUE(r.ok()) << r.error();
}

}  // namespace
}  // namespace egadrv::tool
