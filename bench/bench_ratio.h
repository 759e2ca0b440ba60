#pragma once

// Timing a driver operation beside a bare kernel doing the same work, in
// the same run, for the ratio the benchmarks report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace egadrv::bench {

template <class F>
double seconds_per_run(F&& run, int64_t runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < runs; ++i)
    run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(runs);
}

// Runs `driver` under the benchmark loop, then times it and `bare` in turn,
// a few rounds each, and reports the ratio of their best times (the best
// time is the one least disturbed by whatever else the machine runs).
template <class Driven, class Bare>
void run_with_ratio(benchmark::State& state, Driven&& driver, Bare&& bare, int64_t items) {
  for (auto _ : state) {
    driver();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * items);
  const int64_t runs = std::max<int64_t>(state.iterations() / 4, 3);
  double driven = 1e30, plain = 1e30;
  for (int round = 0; round < 7; ++round) {
    driven = std::min(driven, seconds_per_run(driver, runs));
    plain = std::min(plain, seconds_per_run(bare, runs));
  }
  state.counters["own_us"] = driven * 1e6;
  state.counters["bare_us"] = plain * 1e6;
  state.counters["x_bare"] = driven / plain;
}

}  // namespace egadrv::bench
