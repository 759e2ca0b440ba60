// Clipped world lines and a full-screen world rectangle, each beside a bare
// kernel writing the same pixels into a plain 1-bit bitmap in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "driver/driver.h"
#include "driver/raster/adapter_setup.h"
#include "driver/state/clipped_line.h"
#include "driver/state/clipped_rect.h"
#include "driver/state/draw_state_ops.h"
#include "pcmodel/machine.h"

namespace {

using egadrv::DeviceLine;
using egadrv::DeviceLineKind;
using egadrv::Driver;
using egadrv::Pc;

constexpr int kLines = 10000;

struct WorldLine {
  int16_t x1, y1, x2, y2;
};

struct Bench {
  egadrv::pcmodel::Machine machine;
  Pc pc{machine};
  Driver driver{pc};
  Bench() {
    egadrv::set_clip_window(driver, 0, 0, 639, 349);
    egadrv::set_color(driver, 1);
  }
};

// Ends spread over three times the screen each way: about a third of the
// lines lie inside, a third cross the window edge and a third miss it.
std::vector<WorldLine> random_lines(bool axis_parallel) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> x(-640, 1279), y(-350, 699);
  std::vector<WorldLine> lines;
  for (int i = 0; i < kLines; ++i) {
    WorldLine l{static_cast<int16_t>(x(rng)), static_cast<int16_t>(y(rng)),
                static_cast<int16_t>(x(rng)), static_cast<int16_t>(y(rng))};
    if (axis_parallel) (i & 1 ? l.x2 : l.y2) = (i & 1 ? l.x1 : l.y1);
    lines.push_back(l);
  }
  return lines;
}

// What the driver hands to the raster layer for each line.
std::vector<DeviceLine> device_lines(const std::vector<WorldLine>& lines) {
  Bench b;
  std::vector<DeviceLine> out;
  for (const WorldLine& l : lines) {
    egadrv::move_to(b.driver, l.x1, l.y1);
    out.push_back(egadrv::solid_line_segment(b.driver, static_cast<int16_t>(l.x2 - l.x1),
                                             static_cast<int16_t>(l.y2 - l.y1)));
  }
  return out;
}

// A 1-bit screen in plain memory, 80 bytes per scan line.
struct Bitmap {
  uint8_t bytes[28000] = {};
  void set(int x, int y) { bytes[80 * y + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7)); }
};

void bare_bresenham(Bitmap& bm, int x1, int y1, int x2, int y2) {
  const int adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  if (adx >= ady) {
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const int step = y1 <= y2 ? 1 : -1;
    int e = 2 * ady - adx;
    for (int x = x1, y = y1;; ++x) {
      bm.set(x, y);
      if (x >= x2) break;
      if (e > 0)
        y += step, e += 2 * ady - 2 * adx;
      else
        e += 2 * ady;
    }
  } else {
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    const int step = x1 <= x2 ? 1 : -1;
    int e = 2 * adx - ady;
    for (int x = x1, y = y1;; ++y) {
      bm.set(x, y);
      if (y >= y2) break;
      if (e > 0)
        x += step, e += 2 * adx - 2 * ady;
      else
        e += 2 * adx;
    }
  }
}

int64_t pixel_count(const std::vector<DeviceLine>& lines) {
  int64_t n = 0;
  for (const DeviceLine& l : lines) {
    if (l.kind == DeviceLineKind::point) ++n;
    if (l.kind != DeviceLineKind::line) continue;
    const int dx = std::abs(l.b.x - l.a.x), dy = std::abs(l.b.y - l.a.y);
    n += 1 + (dx > dy ? dx : dy);
  }
  return n;
}

void report(benchmark::State& state, const std::vector<DeviceLine>& lines) {
  int drawn = 0;
  for (const DeviceLine& l : lines)
    drawn += l.kind != DeviceLineKind::none;
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["drawn"] = drawn;
  state.counters["pixels"] = static_cast<double>(pixel_count(lines));
}

void run_lines(benchmark::State& state, bool axis_parallel) {
  const std::vector<WorldLine> lines = random_lines(axis_parallel);
  Bench b;
  for (auto _ : state)
    for (const WorldLine& l : lines)
      egadrv::line(b.driver, l.x1, l.y1, l.x2, l.y2);
  report(state, device_lines(lines));
}

void run_bare(benchmark::State& state, bool axis_parallel) {
  const std::vector<DeviceLine> lines = device_lines(random_lines(axis_parallel));
  Bitmap bm;
  for (auto _ : state) {
    for (const DeviceLine& l : lines)
      if (l.kind != DeviceLineKind::none) bare_bresenham(bm, l.a.x, l.a.y, l.b.x, l.b.y);
    benchmark::DoNotOptimize(bm.bytes);
    benchmark::ClobberMemory();
  }
  report(state, lines);
}

// 10,000 random world lines through `line`: clip, map, raster line.
void BM_ClippedLines(benchmark::State& state) {
  run_lines(state, false);
}
BENCHMARK(BM_ClippedLines);

// Bresenham alone over the same clipped device segments, into plain memory.
void BM_BareBresenham(benchmark::State& state) {
  run_bare(state, false);
}
BENCHMARK(BM_BareBresenham);

// The state layer's own share of BM_ClippedLines: clipping and mapping the
// same lines, without drawing them.
void BM_ClipAndMapOnly(benchmark::State& state) {
  const std::vector<WorldLine> lines = random_lines(false);
  Bench b;
  for (auto _ : state)
    for (const WorldLine& l : lines) {
      egadrv::move_to(b.driver, l.x1, l.y1);
      benchmark::DoNotOptimize(egadrv::solid_line_segment(
          b.driver, static_cast<int16_t>(l.x2 - l.x1), static_cast<int16_t>(l.y2 - l.y1)));
    }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ClipAndMapOnly);

// 10,000 random horizontal and vertical world lines through `line`.
void BM_ClippedAxisParallelLines(benchmark::State& state) {
  run_lines(state, true);
}
BENCHMARK(BM_ClippedAxisParallelLines);

// The same horizontal and vertical device segments on plain memory: a
// horizontal run as whole bytes with a partial byte at each end, a vertical
// one stepping 80 bytes per scan line.
void BM_BareAxisParallel(benchmark::State& state) {
  const std::vector<DeviceLine> lines = device_lines(random_lines(true));
  Bitmap bm;
  for (auto _ : state) {
    for (const DeviceLine& l : lines) {
      if (l.kind == DeviceLineKind::none) continue;
      if (l.a.y == l.b.y) {
        const int first = l.a.x >> 3, last = l.b.x >> 3, row = 80 * l.a.y;
        const uint8_t left = static_cast<uint8_t>(0xFF >> (l.a.x & 7));
        const uint8_t right = static_cast<uint8_t>(0xFF << (7 - (l.b.x & 7)));
        if (first == last) {
          bm.bytes[row + first] |= left & right;
          continue;
        }
        bm.bytes[row + first] |= left;
        for (int i = first + 1; i < last; ++i)
          bm.bytes[row + i] = 0xFF;
        bm.bytes[row + last] |= right;
      } else {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (l.a.x & 7));
        for (int y = l.a.y, o = 80 * l.a.y + (l.a.x >> 3); y <= l.b.y; ++y, o += 80)
          bm.bytes[o] |= bit;
      }
    }
    benchmark::DoNotOptimize(bm.bytes);
    benchmark::ClobberMemory();
  }
  report(state, lines);
}
BENCHMARK(BM_BareAxisParallel);

// The whole screen filled through the world path, at zoom 1.
void BM_WorldFillRectFullScreen(benchmark::State& state) {
  Bench b;
  for (auto _ : state)
    egadrv::fill_rect(b.driver, -100, -100, 1000, 1000);
  state.SetBytesProcessed(state.iterations() * 28000);
}
BENCHMARK(BM_WorldFillRectFullScreen);

// The fill's byte work on plain memory: every screen byte ORed with 0xFF.
void BM_BareFillFullScreen(benchmark::State& state) {
  Bitmap bm;
  for (auto _ : state) {
    for (int i = 0; i < 28000; ++i)
      bm.bytes[i] |= 0xFF;
    benchmark::DoNotOptimize(bm.bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 28000);
}
BENCHMARK(BM_BareFillFullScreen);

}  // namespace
