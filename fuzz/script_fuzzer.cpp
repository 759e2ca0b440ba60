// libFuzzer entry for the host-script language: any script, however broken,
// ends in a clear error at a position, or runs to a picture.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string_view>

#include "egadrv/run/run_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::regex positioned(R"(^fuzz:[0-9]+:[0-9]+: [^\n]+$)");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // No base folder: scripts that ask for pbm: files get an error, not a read.
  const egadrv::tool::ScriptResult result =
      egadrv::tool::run_script(text, std::nullopt, {.script_name = "fuzz"});
  if (result.ok()) {
    if (!result.host) {
      std::fprintf(stderr, "script succeeded without a machine\n");
      std::abort();
    }
    return 0;
  }
  if (!std::regex_match(result.error(), positioned)) {
    std::fprintf(stderr, "error without a position: [%s]\n", result.error().c_str());
    std::abort();
  }
  return 0;
}
