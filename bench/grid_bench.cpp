// A dot grid over the whole window beside a bare kernel doing the same
// per-dot byte work on plain memory. The driver benchmark also times the bare
// kernel in the same run and reports the ratio as the counter "x_bare".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_ratio.h"
#include "driver/driver.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/grid.h"
#include "pcmodel/machine.h"

namespace {

// Window 0..639 x 0..349 at zoom 1, spacing 2: 320 x 175 = 56,000 dots.
constexpr int64_t kDots = 320 * 175;

struct Rig {
  egadrv::pcmodel::Machine machine;
  egadrv::Pc pc{machine};
  egadrv::Driver d{pc};
  Rig() {
    egadrv::set_clip_window(d, 0, 0, 639, 349);
    egadrv::set_color(d, 1);  // planes 0 and 1, OR
  }
};

// Packed planes as the model keeps them, one 32-bit word per offset: per dot
// the cell is read and the pixel bit ORed into planes 0 and 1.
void bare_grid(std::vector<uint32_t>& cells) {
  uint32_t* c = cells.data();
  for (int y = 0; y < 350; y += 2)
    for (int x = 0; x < 640; x += 2) {
      uint32_t& cell = c[y * 80 + (x >> 3)];
      cell |= (0x80u >> (x & 7)) * 0x0101u;
    }
}

using egadrv::bench::run_with_ratio;

void BM_GridFullWindowSpacing2(benchmark::State& state) {
  Rig rig;
  std::vector<uint32_t> cells(65536);
  auto driven = [&] { egadrv::draw_grid(rig.d, 2); };
  auto bare = [&] {
    bare_grid(cells);
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  };
  run_with_ratio(state, driven, bare, kDots);
}
BENCHMARK(BM_GridFullWindowSpacing2)->Unit(benchmark::kMicrosecond);

void BM_BareGridSpacing2(benchmark::State& state) {
  std::vector<uint32_t> cells(65536);
  for (auto _ : state) {
    bare_grid(cells);
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDots);
}
BENCHMARK(BM_BareGridSpacing2)->Unit(benchmark::kMicrosecond);

}  // namespace
