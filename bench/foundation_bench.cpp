// The cost of the platform seam: a full-screen pass of read-then-write pairs
// through Pc (one byte at a time and as runs), beside a plain loop doing the
// same combine on a plain packed-plane array; and one slot call through the
// host's calling convention.
#include <benchmark/benchmark.h>

#include <vector>

#include "driver/platform/pc.h"
#include "driver/raster/adapter_setup.h"
#include "host/host.h"

namespace {

constexpr uint16_t kScreenBytes = 28000;

void prepare_or_mode(egadrv::Pc& pc) {
  pc.seq_write(2, 0x03);
  pc.gc_write(3, 0x10);
}

void BM_PcPassByteAtATime(benchmark::State& state) {
  egadrv::pcmodel::Machine m;
  egadrv::Pc pc(m);
  prepare_or_mode(pc);
  for (auto _ : state) {
    for (uint16_t o = 0; o < kScreenBytes; ++o) {
      pc.vram_read(o);
      pc.vram_write(o, 0xFF);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_PcPassByteAtATime);

void BM_PcPassAsRuns(benchmark::State& state) {
  egadrv::pcmodel::Machine m;
  egadrv::Pc pc(m);
  prepare_or_mode(pc);
  for (auto _ : state) {
    for (uint16_t row = 0; row < 350; ++row)
      pc.vram_read_write_run(row * 80, 80, 1, 0xFF);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_PcPassAsRuns);

// The bare kernel: the same read, combine and masked store on a plain array.
void BM_PlainLoopPass(benchmark::State& state) {
  std::vector<uint32_t> planes(65536, 0);
  const uint32_t enable = 0x0000FFFF;
  uint32_t latch = 0;
  for (auto _ : state) {
    uint32_t* cells = planes.data();
    for (uint16_t o = 0; o < kScreenBytes; ++o) {
      latch = cells[o];
      const uint32_t data = 0xFFFFFFFFu;
      cells[o] = (latch & ~enable) | ((data | latch) & enable);
    }
    benchmark::DoNotOptimize(latch);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_PlainLoopPass);

void BM_NoOpThroughHost(benchmark::State& state) {
  egadrv::host::Host host;
  host.init(0xA55A);
  for (auto _ : state)
    host.call(egadrv::Slot::no_op, {1, 2, 3});
}
BENCHMARK(BM_NoOpThroughHost);

}  // namespace
