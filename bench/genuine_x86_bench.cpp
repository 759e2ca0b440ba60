// The genuine image on the x86 CPU, counted in guest instructions: per
// video-memory access for the drawing workloads and per call for no_op,
// each beside the hand-written kernel that makes the same accesses
// (counters "anchor_..." and "x_anchor"), the image's size, and the
// private stack's high-water mark over the slot fuzzer's corpus. The counts
// do not depend on the machine; each benchmark runs its workload once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/slot_harness.h"
#include "host/genuine_image.h"
#include "host/mz_image.h"
#include "workloads/x86_workloads.h"

namespace {

using egadrv::bench::Workload;
using egadrv::bench::WorkloadCount;

void instructions_per_access(benchmark::State& state, Workload w) {
  WorkloadCount driver, anchor;
  for (auto _ : state) {
    driver = egadrv::bench::run_driver_workload(w);
    anchor = egadrv::bench::run_anchor_workload(w);
  }
  state.counters["calls"] = double(driver.calls);
  state.counters["accesses"] = double(driver.accesses);
  state.counters["instructions"] = double(driver.instructions);
  state.counters["per_access"] = driver.per_access();
  if (egadrv::bench::has_anchor(w)) {
    state.counters["anchor_per_access"] = anchor.per_access();
    state.counters["x_anchor"] = driver.per_access() / anchor.per_access();
    state.counters["same_accesses"] = driver.access_hash == anchor.access_hash ? 1 : 0;
  }
}

void instructions_per_call(benchmark::State& state, Workload w) {
  WorkloadCount driver, anchor;
  for (auto _ : state) {
    driver = egadrv::bench::run_driver_workload(w);
    anchor = egadrv::bench::run_anchor_workload(w);
  }
  state.counters["calls"] = double(driver.calls);
  state.counters["per_call"] = driver.per_call();
  state.counters["anchor_per_call"] = anchor.per_call();
  state.counters["x_anchor"] = driver.per_call() / anchor.per_call();
}

BENCHMARK_CAPTURE(instructions_per_access, full_screen_fill_rect, Workload::fill)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(instructions_per_access, slanted_lines_1000, Workload::lines)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(instructions_per_access, filled_circles_100, Workload::circles)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(instructions_per_access, bitmap_characters_1000, Workload::text)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(instructions_per_call, no_op, Workload::no_op)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The image file's bytes beside the 32 KiB it should fit, its load
// module's, and the paragraphs it occupies once running, private stack
// included.
void image_size(benchmark::State& state) {
  size_t file = 0;
  egadrv::host::MzImage image;
  for (auto _ : state) {
    file = egadrv::host::genuine_image_file().size();
    image = egadrv::host::MzImage::parse(egadrv::host::genuine_image_file());
  }
  constexpr double kGoalBytes = 32 * 1024;
  state.counters["file_bytes"] = double(file);
  state.counters["module_bytes"] = double(image.module.size());
  state.counters["load_paragraphs"] = double(image.load_paragraphs());
  state.counters["x_goal"] = double(file) / kGoalBytes;
}
BENCHMARK(image_size)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every input of the corpus in differential mode, whose x86 machine fills
// the private stack with a pattern before each input and scans it after.
void private_stack_high_water(benchmark::State& state) {
  const std::filesystem::path corpus =
      std::filesystem::path(EGADRV_SOURCE_DIR) / "fuzz/corpus/slots";
  egadrv::fuzz::SlotFuzzStats stats;
  size_t faults = 0;
  for (auto _ : state) {
    stats = {};
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
      if (egadrv::fuzz::run_slot_input(bytes.data(), bytes.size(), &stats,
                                       egadrv::fuzz::SlotFuzzMode::differential))
        ++faults;
    }
  }
  const auto layout = egadrv::host::genuine_image_layout();
  state.counters["inputs"] = double(stats.inputs);
  state.counters["calls"] = double(stats.calls);
  state.counters["faults"] = double(faults);
  state.counters["stack_bytes"] = double(layout.stack_top - layout.stack_bottom);
  state.counters["high_water"] = double(stats.stack_high_water);
}
BENCHMARK(private_stack_high_water)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
