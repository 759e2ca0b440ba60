// Raster primitives on the emulated adapter beside bare kernels that do the
// same byte work on plain memory. Each driver benchmark also times its bare
// kernel in the same run and reports the ratio as the counter "x_bare".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "driver/driver.h"
#include "driver/raster/raster_line.h"
#include "driver/raster/raster_rect.h"
#include "pcmodel/machine.h"

namespace {

using egadrv::Driver;
using egadrv::Pc;

// Times rectangle fills, axis-parallel lines and slanted lines in pairs: one benchmark hands a
// driver lambda and a kernel lambda to run_with_ratio, the other loops over the kernel alone. The
// line lists come from fixed-seed generators that run before the timed work, so both halves of a
// pair walk the same list. The plain screens are allocated once and not cleared between
// iterations; the kernels OR bits in and take no branch on pixel contents, so redrawing follows
// the same steps.
struct Rig {
  egadrv::pcmodel::Machine m;
  Pc pc{m};
  Driver d{pc};
  Rig() { d.raster.plane_mask = 0x03; }  // a colour: planes 0 and 1, OR
};

struct Line {
  int16_t x1, y1, x2, y2;
};

// Odd i gives a horizontal line, even i a vertical one. The ends are sorted because bare_axis_line
// only counts upwards and would draw nothing for a reversed pair; equal ends are allowed and give
// one pixel.
std::vector<Line> axis_lines() {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349);
  std::vector<Line> lines;
  for (int i = 0; i < 10000; ++i) {
    int16_t a = static_cast<int16_t>(x(rng)), b = static_cast<int16_t>(y(rng));
    if (i & 1) {
      int16_t c = static_cast<int16_t>(x(rng));
      lines.push_back({std::min(a, c), b, std::max(a, c), b});
    } else {
      int16_t c = static_cast<int16_t>(y(rng));
      lines.push_back({a, std::min(b, c), a, std::max(b, c)});
    }
  }
  return lines;
}

std::vector<Line> slanted_lines() {
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349);
  std::vector<Line> lines;
  while (lines.size() < 10000) {
    // Braced initialisers are evaluated left to right, so the four random draws have a fixed order
    // and the list is repeatable.
    Line l{static_cast<int16_t>(x(rng)), static_cast<int16_t>(y(rng)), static_cast<int16_t>(x(rng)),
           static_cast<int16_t>(y(rng))};
    const int adx = std::abs(l.x2 - l.x1), ady = std::abs(l.y2 - l.y1);
    // Points, horizontals, verticals and exact diagonals are dropped, and the loop draws again
    // until 10,000 lines remain.
    if (adx != 0 && ady != 0 && adx != ady) lines.push_back(l);
  }
  return lines;
}

// ---- bare kernels on plain memory ----

// Packed planes as the model keeps them, one 32-bit word per offset; each
// byte read, combined by OR with the value and stored into planes 0 and 1.
void bare_fill(std::vector<uint32_t>& cells) {
  const uint32_t enable = 0x0000FFFF, data = 0xFFFFFFFF;
  for (uint32_t o = 0; o < 28000; ++o) {
    const uint32_t cell = cells[o];
    // The upper two bytes of the word pass through and the lower two become ones: 0x12345678 turns
    // into 0x1234FFFF.
    cells[o] = (cell & ~enable) | ((data | cell) & enable);
  }
}

// Horizontal and vertical runs into a plain 1-bit bitmap.
void bare_axis_line(uint8_t* bitmap, const Line& l) {
  if (l.y1 == l.y2) {
    uint8_t* row = bitmap + l.y1 * 80;
    for (int x = l.x1; x <= l.x2; ++x)
      row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
  } else {
    // The column never changes, so one mask serves the whole run: x = 13 gives bit 0x04 in byte 1
    // of each row.
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (l.x1 & 7));
    uint8_t* p = bitmap + l.y1 * 80 + (l.x1 >> 3);
    for (int y = l.y1; y <= l.y2; ++y, p += 80)
      *p |= bit;
  }
}

// The same Bresenham walk (same ends, same tie rule) into a 1-bit bitmap.
void bare_bresenham(uint8_t* bitmap, Line l) {
  const int adx = std::abs(l.x2 - l.x1), ady = std::abs(l.y2 - l.y1);
  if (adx >= ady) {
    // Swapping the ends makes x always grow, so only the row step needs a sign. The line is passed
    // by value, so the caller's list keeps its order.
    if (l.x1 > l.x2) l = {l.x2, l.y2, l.x1, l.y1};
    const int step = l.y1 <= l.y2 ? 80 : -80;
    // The sign of e decides whether the next column also changes row; a tie at 0 stays on the row.
    // For (0,0) to (5,2), e starts at -1 and goes 3, -3, 1, -5, -1, giving rows 0, 0, 1, 1, 2, 2.
    int e = 2 * ady - adx;
    uint8_t* p = bitmap + l.y1 * 80 + (l.x1 >> 3);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (l.x1 & 7));
    for (int n = adx;; --n) {
      *p |= bit;
      // Leaving between the draw and the step yields adx + 1 pixels, both ends included, and keeps
      // p from moving beyond the last one.
      if (n == 0) break;
      bit = static_cast<uint8_t>(bit >> 1);
      if (bit == 0) bit = 0x80, ++p;
      if (e > 0)
        p += step, e += 2 * ady - 2 * adx;
      else
        e += 2 * ady;
    }
  } else {
    if (l.y1 > l.y2) l = {l.x2, l.y2, l.x1, l.y1};
    const bool right = l.x1 <= l.x2;
    int e = 2 * adx - ady;
    uint8_t* p = bitmap + l.y1 * 80 + (l.x1 >> 3);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (l.x1 & 7));
    for (int n = ady;; --n) {
      *p |= bit;
      if (n == 0) break;
      p += 80;
      if (e > 0) {
        if (right) {
          bit = static_cast<uint8_t>(bit >> 1);
          if (bit == 0) bit = 0x80, ++p;
        } else {
          // The cast drops the ninth bit, so 0x80 shifted left becomes 0 and the walk moves to the
          // lowest bit of the byte before.
          bit = static_cast<uint8_t>(bit << 1);
          if (bit == 0) bit = 0x01, --p;
        }
        e += 2 * adx - 2 * ady;
      } else {
        e += 2 * adx;
      }
    }
  }
}

using egadrv::bench::seconds_per_run;

using egadrv::bench::run_with_ratio;

void BM_FillRectFullScreen(benchmark::State& state) {
  Rig rig;
  std::vector<uint32_t> cells(65536);
  run_with_ratio(
      state, [&] { egadrv::raster_fill_rect(rig.d, 0, 0, 639, 349); },
      [&] {
        bare_fill(cells);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
      },
      28000);
  // 640 x 350 pixels at 8 per byte are 28,000 offsets; each counts once although two planes are
  // written there.
  state.SetBytesProcessed(state.iterations() * 28000);
}
BENCHMARK(BM_FillRectFullScreen);

void BM_BareFillKernel(benchmark::State& state) {
  std::vector<uint32_t> cells(65536);
  for (auto _ : state) {
    bare_fill(cells);
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 28000);
}
BENCHMARK(BM_BareFillKernel);

void BM_AxisLines10k(benchmark::State& state) {
  Rig rig;
  const auto lines = axis_lines();
  std::vector<uint8_t> bitmap(28000);
  run_with_ratio(
      state,
      [&] {
        for (const auto& l : lines)
          egadrv::raster_line(rig.d, l.x1, l.y1, l.x2, l.y2);
      },
      [&] {
        for (const auto& l : lines)
          bare_axis_line(bitmap.data(), l);
        // Tells the compiler that the bitmap is read and memory may change, so the kernel's stores
        // cannot be dropped as unused.
        benchmark::DoNotOptimize(bitmap.data());
        benchmark::ClobberMemory();
      },
      10000);
}
BENCHMARK(BM_AxisLines10k)->Unit(benchmark::kMicrosecond);

void BM_BareAxisLines10k(benchmark::State& state) {
  const auto lines = axis_lines();
  std::vector<uint8_t> bitmap(28000);
  for (auto _ : state) {
    for (const auto& l : lines)
      bare_axis_line(bitmap.data(), l);
    benchmark::DoNotOptimize(bitmap.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BareAxisLines10k)->Unit(benchmark::kMicrosecond);

void BM_BresenhamLines10k(benchmark::State& state) {
  Rig rig;
  const auto lines = slanted_lines();
  std::vector<uint8_t> bitmap(28000);
  run_with_ratio(
      state,
      [&] {
        for (const auto& l : lines)
          egadrv::raster_line(rig.d, l.x1, l.y1, l.x2, l.y2);
      },
      [&] {
        for (const auto& l : lines)
          bare_bresenham(bitmap.data(), l);
        benchmark::DoNotOptimize(bitmap.data());
        benchmark::ClobberMemory();
      },
      10000);
}
BENCHMARK(BM_BresenhamLines10k)->Unit(benchmark::kMicrosecond);

void BM_BareBresenham10k(benchmark::State& state) {
  const auto lines = slanted_lines();
  std::vector<uint8_t> bitmap(28000);
  // The list holds device coordinates already on the screen, so the loop times only the walk, with
  // no clipping.
  for (auto _ : state) {
    for (const auto& l : lines)
      bare_bresenham(bitmap.data(), l);
    benchmark::DoNotOptimize(bitmap.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BareBresenham10k)->Unit(benchmark::kMicrosecond);

}  // namespace
