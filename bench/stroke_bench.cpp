// Stroke text at scale 4: through the slot as a host calls it, as the bare
// operation, and a bare kernel that walks the same glyph steps and sets the
// same kind of line pixels in plain memory (read, OR, write per pixel).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/stroke_font.h"
#include "driver/text/stroke_text.h"
#include "host/host.h"

namespace egadrv {
namespace {

constexpr int kScale = 4;
// 19 characters, 608 pixels wide from x = 8: all on the screen.
const std::string kText = "Stroke text AZ 1290";

void set_up(Driver& d, host::Host& host) {
  open_display(d, host.reserve(2), 1, host.reserve(1));
  set_clip_window(d, 0, 0, 639, 349);
  set_origin(d, 0, 0);
}

FarPtr place_counted(host::Host& host, const std::string& text) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return host.place(bytes);
}

void BM_StrokeTextSlotScale4(benchmark::State& state) {
  host::Host host;
  host.init(0xA55A);
  set_up(host.driver(), host);
  const FarPtr text = place_counted(host, kText);
  for (auto _ : state)
    host.call(Slot::draw_counted_stroke_text, {text, 8, 200, kScale});
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
  state.SetLabel("characters");
}
BENCHMARK(BM_StrokeTextSlotScale4);

void BM_StrokeStringScale4(benchmark::State& state) {
  host::Host host;
  host.init(0xA55A);
  Driver& d = host.driver();
  set_up(d, host);
  const CountedText text = host_text(place_counted(host, kText));
  for (auto _ : state) {
    d.draw.current_x = 8;
    d.draw.current_y = 200;
    draw_stroke_string(d, text, kScale);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
  state.SetLabel("characters");
}
BENCHMARK(BM_StrokeStringScale4);

// The same strokes with a plain line stepper on a plain 28,000-byte screen.
void bare_line(std::vector<uint8_t>& screen, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  int err = dx - dy;
  for (;;) {
    uint8_t& byte = screen[static_cast<size_t>(y0 * 80 + (x0 >> 3))];
    byte = static_cast<uint8_t>(byte | (0x80 >> (x0 & 7)));
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void BM_BareStrokeKernelScale4(benchmark::State& state) {
  std::vector<uint8_t> screen(28000);
  for (auto _ : state) {
    int x = 8, y = 200;
    for (char c : kText) {
      for (const uint8_t* p = stroke_glyph(static_cast<uint8_t>(c) & 0x7F);
           !is_glyph_end(p[0], p[1]); p += 2) {
        const StrokeStep s = decode_stroke_step(p[0], p[1]);
        const int nx = x + s.dx * kScale, ny = y + s.dy * kScale;
        if (s.pen_down) bare_line(screen, x, y, nx, ny);
        x = nx;
        y = ny;
      }
    }
    benchmark::DoNotOptimize(screen.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
  state.SetLabel("characters");
}
BENCHMARK(BM_BareStrokeKernelScale4);

}  // namespace
}  // namespace egadrv
