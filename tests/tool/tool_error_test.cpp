// The tool's last catch: an exception no part of the tool expected still
// ends in a message and a documented status, never in an abort.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "egadrv/command/cli.h"

namespace egadrv::tool {
namespace {

// A stream that refuses every byte and throws when it does.
struct RefusingBuffer : std::streambuf {
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ToolError, AnUnexpectedExceptionIsReportedWithStatusTwo) {
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  int status = -1;
  EXPECT_NO_THROW(status = run_cli({"slots"}, out, err));
  EXPECT_EQ(status, kExitError);
  EXPECT_TRUE(err.str().starts_with("egadrv: internal error: ")) << err.str();
  EXPECT_EQ(err.str().find("usage:"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace egadrv::tool
