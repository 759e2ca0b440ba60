// libFuzzer entry: every input is a sequence of slot calls (see slot_harness.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/slot_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto fault = egadrv::fuzz::run_slot_input(data, size)) {
    std::fprintf(stderr, "broken promise: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
