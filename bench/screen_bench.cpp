// Throughput of the screen-area copies and the row capture, each beside a
// bare kernel doing the same byte work on plain memory in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/raster/screen_area.h"
#include "pcmodel/machine.h"

namespace {

using egadrv::Driver;
using egadrv::FarPtr;
using egadrv::Pc;

constexpr int64_t kScreenBytes = 28000;

struct Bench {
  egadrv::pcmodel::Machine machine;
  Pc pc{machine};
  Driver driver{pc};
  Bench() {
    for (uint32_t o = 0; o < kScreenBytes; ++o)
      for (int p = 0; p < 4; ++p)
        machine.adapter.set_plane_byte(p, static_cast<uint16_t>(o),
                                       static_cast<uint8_t>(o * 13 + p));
    driver.screen.work_buffer.segment = machine.dos.allocate(0x400).value;
  }
};

// A full-screen save then restore: 2 x 28,000 bytes through the latches.
void BM_SaveRestoreFullScreen(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    egadrv::save_screen_area(b.driver, 0, 0, 639, 349);
    egadrv::restore_screen_area(b.driver);
  }
  state.SetBytesProcessed(state.iterations() * 2 * kScreenBytes);
}
BENCHMARK(BM_SaveRestoreFullScreen);

// The same copies on packed planes in plain memory: a latch load and a
// store of planes 0 and 1 per byte, there and back.
void BM_BareSaveRestore(benchmark::State& state) {
  std::vector<uint32_t> planes(65536, 0x01020304u);
  for (auto _ : state) {
    uint32_t* cells = planes.data();
    for (int64_t i = 0; i < kScreenBytes; ++i)
      cells[28034 + i] = (cells[28034 + i] & ~0xFFFFu) | (cells[i] & 0xFFFFu);
    for (int64_t i = 0; i < kScreenBytes; ++i)
      cells[i] = (cells[i] & ~0xFFFFu) | (cells[28034 + i] & 0xFFFFu);
    benchmark::DoNotOptimize(cells);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 2 * kScreenBytes);
}
BENCHMARK(BM_BareSaveRestore);

// The largest capture the WorkBuffer takes: 204 lines, 16,320 bytes.
void BM_CaptureRows(benchmark::State& state) {
  Bench b;
  const uint16_t info_segment = b.machine.dos.allocate(1).value;
  for (auto _ : state)
    egadrv::capture_rows(b.driver, 0, 204, FarPtr{0, info_segment});
  state.SetBytesProcessed(state.iterations() * 204 * 80);
}
BENCHMARK(BM_CaptureRows);

// The whole screen in two captures (204 + 146 lines).
void BM_CaptureFullScreen(benchmark::State& state) {
  Bench b;
  const uint16_t info_segment = b.machine.dos.allocate(1).value;
  for (auto _ : state) {
    egadrv::capture_rows(b.driver, 0, 204, FarPtr{0, info_segment});
    egadrv::capture_rows(b.driver, 204, 146, FarPtr{0, info_segment});
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_CaptureFullScreen);

// The capture's byte work on plain memory: two plane bytes ORed per byte.
void BM_BareCapture(benchmark::State& state) {
  std::vector<uint32_t> planes(65536, 0x01020304u);
  std::vector<uint8_t> buffer(16384);
  for (auto _ : state) {
    for (uint32_t i = 0; i < 204 * 80; ++i) {
      const uint32_t cell = planes[i];
      const uint32_t p = i & 1;
      buffer[i] = static_cast<uint8_t>((cell >> (8 * p)) | (cell >> (8 * (2 + p))));
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 204 * 80);
}
BENCHMARK(BM_BareCapture);

}  // namespace
