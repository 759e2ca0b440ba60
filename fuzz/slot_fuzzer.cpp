// libFuzzer entry: every input is a sequence of slot calls (see slot_harness.h).
// At exit it prints the heaviest single call it saw, by video accesses and
// by time. Built with EGADRV_SLOT_FUZZ_DIFFERENTIAL, it runs each input on
// both CPUs in step (egadrv_slot_diff_fuzzer) and also prints the genuine
// image's private-stack high-water mark.
#include <cstdio>
#include <cstdlib>

#include "driver/frame/entry_table.h"
#include "fuzz/slot_harness.h"

namespace {

egadrv::fuzz::SlotFuzzStats stats;

#ifdef EGADRV_SLOT_FUZZ_DIFFERENTIAL
constexpr auto kMode = egadrv::fuzz::SlotFuzzMode::differential;
#else
constexpr auto kMode = egadrv::fuzz::SlotFuzzMode::model;
#endif

void print_stats() {
  std::fprintf(stderr,
               "slot calls: %llu in %llu inputs; most video accesses in one call: %llu "
               "(slot %u %s); longest call: %.3f ms (slot %u %s)\n",
               static_cast<unsigned long long>(stats.calls),
               static_cast<unsigned long long>(stats.inputs),
               static_cast<unsigned long long>(stats.max_accesses), stats.max_accesses_slot,
               egadrv::slot_info(stats.max_accesses_slot).name, stats.max_call_seconds * 1000,
               stats.max_call_slot, egadrv::slot_info(stats.max_call_slot).name);
  if (kMode == egadrv::fuzz::SlotFuzzMode::differential)
    std::fprintf(stderr, "private stack high-water: %u bytes\n", stats.stack_high_water);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(print_stats);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto fault = egadrv::fuzz::run_slot_input(data, size, &stats, kMode)) {
    std::fprintf(stderr, "broken promise: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
