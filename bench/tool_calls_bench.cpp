// The tool's speed on either CPU: the built-in demo's drawing statements
// repeated, after its own set-up, until 100,000 slot calls have been made,
// run as `egadrv run` runs a script. Reports calls per second of wall time
// (`calls_per_s`); unlike the counted benchmarks this one depends on the
// machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "egadrv/command/demo_script.h"
#include "egadrv/run/run_script.h"
#include "egadrv/script/script_parser.h"
#include "host/host.h"

namespace {

using egadrv::tool::Script;

constexpr size_t kCalls = 100'000;

// The demo up to and including open_display, then the rest again and again.
Script mixed_calls() {
  const Script demo = egadrv::tool::parse_script(
      egadrv::tool::demo_script(), std::filesystem::path(EGADRV_SOURCE_DIR) / "examples");
  Script s;
  size_t body = 0;
  while (body < demo.statements.size()) {
    s.statements.push_back(demo.statements[body++]);
    if (s.statements.back().slot == egadrv::slot_number(egadrv::Slot::open_display)) break;
  }
  while (s.statements.size() < kCalls)
    for (size_t i = body; i < demo.statements.size() && s.statements.size() < kCalls; ++i)
      s.statements.push_back(demo.statements[i]);
  return s;
}

void tool_calls(benchmark::State& state, egadrv::host::CpuKind cpu) {
  const Script script = mixed_calls();
  double seconds = 0;
  for (auto _ : state) {
    egadrv::host::Host host(cpu);
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    egadrv::tool::run_statements(script, host, out);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(out);
  }
  state.counters["calls"] = double(script.statements.size());
  state.counters["calls_per_s"] = double(script.statements.size()) / seconds;
}

BENCHMARK_CAPTURE(tool_calls, x86, egadrv::host::CpuKind::x86)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tool_calls, model, egadrv::host::CpuKind::model)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
