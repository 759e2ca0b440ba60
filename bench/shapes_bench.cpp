// Throughput of the filled shapes: 1,000 filled circles of radius 50, 1,000
// oblique round-ended tracks 21 units wide, 1,000 thick arcs, each drawn
// through the entry table at divisor 1. Each also times a bare kernel doing
// the same byte work (read, OR, write every byte of every scan-line span of
// the same shapes) on a plain bitmap in the same run, and reports both best
// times ("own_us", "bare_us") and their ratio ("x_bare").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"

namespace {

using egadrv::Slot;
using egadrv::host::Host;

constexpr int kShapes = 1000;

struct Call {
  egadrv::Slot slot;
  std::vector<egadrv::host::CallArg> args;
};

struct Span {
  uint16_t y, x1, x2;
};

// The screen open, the window the whole screen at divisor 1, colour 1, OR.
std::unique_ptr<Host> open_screen() {
  auto host = std::make_unique<Host>();
  host->init(0xA55A);
  const egadrv::FarPtr out = host->reserve(4);
  host->call(Slot::open_display, {out, 1, egadrv::far_add(out, 2)});
  host->call(Slot::set_clip_window, {0, 0, 639, 349});
  host->call(Slot::set_color, {1});
  return host;
}

std::vector<Call> filled_circles() {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> x(50, 589), y(50, 299);
  std::vector<Call> calls;
  for (int i = 0; i < kShapes; ++i)
    calls.push_back({Slot::oval, {x(rng), y(rng), 50, 50, 1}});
  return calls;
}

std::vector<Call> oblique_tracks() {
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> x(20, 619), y(20, 329);
  std::vector<Call> calls;
  while (static_cast<int>(calls.size()) < kShapes) {
    const int x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 || dy == 0 || dx == dy || dx == -dy) continue;
    calls.push_back({Slot::draw_track, {x1, y1, x2, y2, 21, 2}});
  }
  return calls;
}

std::vector<Call> thick_arcs() {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> x(90, 549), y(90, 259), radius(20, 60), width(5, 25);
  std::uniform_int_distribution<int> ray(1, 100);
  std::vector<Call> calls;
  for (int i = 0; i < kShapes; ++i) {
    const int cx = x(rng), cy = y(rng), side = i % 2 ? 1 : -1;
    calls.push_back({Slot::thick_arc,
                     {cx, cy, cx + side * ray(rng), cy - ray(rng), cx + side * ray(rng),
                      cy + ray(rng), radius(rng), width(rng)}});
  }
  return calls;
}

// The spans of every shape, taken from the picture each one draws alone.
std::vector<Span> spans_of(const std::vector<Call>& calls) {
  std::vector<Span> spans;
  auto host = open_screen();
  for (const Call& c : calls) {
    host->machine().adapter.clear_memory();
    host->call(c.slot, c.args);
    const std::vector<uint8_t> rows = host->machine().adapter.visible_rows();
    for (uint16_t y = 0; y < 350; ++y) {
      int first = -1, last = -1;
      for (int x = 0; x < 640; ++x)
        if (rows[y * 80 + x / 8] & (0x80 >> (x & 7))) {
          if (first < 0) first = x;
          last = x;
        }
      if (first >= 0)
        spans.push_back({y, static_cast<uint16_t>(first), static_cast<uint16_t>(last)});
    }
  }
  return spans;
}

void kernel(const std::vector<Span>& spans, uint8_t* screen) {
  static constexpr uint8_t left[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  static constexpr uint8_t right[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
  for (const Span& s : spans) {
    uint8_t* row = screen + s.y * 80;
    const int b1 = s.x1 >> 3, b2 = s.x2 >> 3;
    if (b1 == b2) {
      row[b1] |= left[s.x1 & 7] & right[s.x2 & 7];
      continue;
    }
    row[b1] |= left[s.x1 & 7];
    for (int b = b1 + 1; b < b2; ++b)
      row[b] |= 0xFF;
    row[b2] |= right[s.x2 & 7];
  }
}

using egadrv::bench::run_with_ratio;

// The driver beside the bare span kernel, with shapes and pixels per second.
void run(benchmark::State& state, const std::vector<Call>& calls) {
  const std::vector<Span> spans = spans_of(calls);
  auto host = open_screen();
  auto driven = [&] {
    for (const Call& c : calls)
      host->call(c.slot, c.args);
  };
  std::vector<uint8_t> screen(28000);
  auto bare = [&] {
    kernel(spans, screen.data());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  };
  run_with_ratio(state, driven, bare, static_cast<int64_t>(calls.size()));
  uint64_t pixels = 0;
  for (const Span& s : spans)
    pixels += s.x2 - s.x1 + 1u;
  state.counters["shapes/s"] = benchmark::Counter(static_cast<double>(calls.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FilledCircles_r50(benchmark::State& state) {
  run(state, filled_circles());
}
void BM_ObliqueRoundTracks_w21(benchmark::State& state) {
  run(state, oblique_tracks());
}
void BM_ThickArcs(benchmark::State& state) {
  run(state, thick_arcs());
}

BENCHMARK(BM_FilledCircles_r50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObliqueRoundTracks_w21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThickArcs)->Unit(benchmark::kMillisecond);

}  // namespace
