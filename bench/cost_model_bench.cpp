// The cost model as benchmarks: each workload of the catalogue on the
// genuine image, counted rather than timed (the counts do not depend on the
// machine; each runs once): instructions per call, the adapter accesses, the
// estimated milliseconds on a 386DX-25 and a 386SX-16 with an 8-bit EGA,
// and, where the workload has one, its instruction budget and the ratio
// x_budget (at most 1 when within).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "cost_model/budgets.h"
#include "cost_model/cost_model.h"
#include "workloads/workload_catalogue.h"

namespace {

using namespace egadrv::bench;

// Per-call figures of the workloads a budget is relative to.
double per_call_of(const std::string& name) {
  static std::map<std::string, double> known;
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  const double v = run_workload(workload_named(name), egadrv::host::CpuKind::x86, true).per_call();
  known[name] = v;
  return v;
}

void cost_model(benchmark::State& state, const NamedWorkload* w) {
  WorkloadRun run;
  for (auto _ : state)
    run = run_workload(*w, egadrv::host::CpuKind::x86, true);
  const Estimate dx = estimate(run, dx25), sx = estimate(run, sx16);
  state.counters["calls"] = double(run.calls);
  state.counters["per_call"] = run.per_call();
  state.counters["video_reads"] = double(run.video_reads);
  state.counters["video_writes"] = double(run.video_writes);
  state.counters["port_writes"] = double(run.port_writes);
  state.counters["dx25_cpu_ms"] = dx.cpu_ms;
  state.counters["dx25_bus_ms"] = dx.bus_ms;
  state.counters["sx16_cpu_ms"] = sx.cpu_ms;
  state.counters["sx16_bus_ms"] = sx.bus_ms;
  for (const Budget& b : instruction_budgets()) {
    if (w->name != b.workload) continue;
    const double limit = b.relative_to ? b.factor * per_call_of(b.relative_to) : b.instructions;
    state.counters["budget"] = limit;
    state.counters["x_budget"] = run.per_call() / limit;
  }
}

const bool registered = [] {
  for (const NamedWorkload& w : workload_catalogue())
    benchmark::RegisterBenchmark(("cost_model/" + w.name).c_str(), cost_model, &w)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
