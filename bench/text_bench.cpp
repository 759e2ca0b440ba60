// Bitmap text and images: the driver against a bare kernel that does the
// same byte work on plain memory, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/bitmap_font.h"
#include "driver/text/bitmap_text.h"
#include "driver/text/image.h"
#include "pcmodel/machine.h"

namespace egadrv {
namespace {

// Draws 10,000 characters per iteration, or one 64 x 64 image per iteration in each of eight
// orientations, through the driver and through plain-memory kernels registered as separate
// benchmarks. The driver runs read text and image bytes that are written into emulated memory at
// this segment before timing starts. for_each_line and test_image are shared by both sides, which
// keeps positions, line lengths and image bits equal.
constexpr uint16_t kHostSegment = 0x5000;
constexpr int kLineChars = 78;  // from column 3: the last cell ends on 626
constexpr int kCharacters = 10000;

struct Bench {
  pcmodel::Machine machine;
  Pc pc{machine};
  Driver d{pc};
  // Members are initialised in declaration order, so the machine exists before this allocation,
  // and the block is ready when the constructor body passes it on.
  uint16_t out_block = machine.dos.allocate(0x10).value;
  // The whole screen at zoom 1 in colour 1, and a WorkBuffer.
  Bench() {
    acquire_buffers(d, FarPtr{0, out_block}, 1, FarPtr{2, out_block});
    set_clip_window(d, 0, 0, 639, 349);
    set_color(d, 1);
  }
};

// Text lines of 78 characters at unaligned columns 3..7, until 10,000
// characters are drawn.
template <typename DrawLine>
void for_each_line(DrawLine draw_line) {
  int left = kCharacters;
  for (int line = 0; left > 0; ++line) {
    const int n = left < kLineChars ? left : kLineChars;
    // Columns 3 to 7 make every glyph straddle two bytes. Baselines run from 7 to 343, so eight
    // rows upwards still fit on the screen; after 43 lines the text starts again at the top. The
    // 10,000 characters make 128 full lines and a last one of 16.
    draw_line(static_cast<int16_t>(3 + line % 5), static_cast<int16_t>(7 + 8 * (line % 43)), n);
    left -= n;
  }
}

void BM_BitmapText(benchmark::State& state) {
  Bench b;
  // Only two lengths occur, 78 and 16, so two counted strings are enough. The first takes 79 bytes
  // with its length byte and ends well before offset 0x100, where the second begins.
  for (int n : {kLineChars, kCharacters % kLineChars}) {
    const uint16_t at = static_cast<uint16_t>(n == kLineChars ? 0 : 0x100);
    b.machine.memory.write8(kHostSegment, at, static_cast<uint8_t>(n));
    for (int i = 0; i < n; ++i)
      b.machine.memory.write8(kHostSegment, static_cast<uint16_t>(at + 1 + i),
                              static_cast<uint8_t>(0x21 + (i * 7) % 94));
  }
  for (auto _ : state) {
    for_each_line([&](int16_t x, int16_t y, int n) {
      draw_counted_text(
          b.d, FarPtr{static_cast<uint16_t>(n == kLineChars ? 0 : 0x100), kHostSegment}, x, y);
    });
  }
  benchmark::DoNotOptimize(b.machine.adapter.packed(0));
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.SetBytesProcessed(state.iterations() * kCharacters * 16);  // two bytes per glyph row
}
BENCHMARK(BM_BitmapText)->Unit(benchmark::kMicrosecond);

// The same byte work on a plain frame: 16 read-modify-writes per character.
void BM_BitmapTextKernel(benchmark::State& state) {
  std::vector<uint8_t> frame(28000, 0);
  uint8_t text[kLineChars];
  // The same formula as in BM_BitmapText, giving codes 0x21 to 0x7E. The 16-character string there
  // is a prefix of this one, so one array serves both lengths.
  for (int i = 0; i < kLineChars; ++i)
    text[i] = static_cast<uint8_t>(0x21 + (i * 7) % 94);
  for (auto _ : state) {
    for_each_line([&](int16_t x, int16_t y, int n) {
      for (int i = 0; i < n; ++i) {
        const int dx = x + 8 * i;
        const uint8_t* g = glyph_bytes(text[i]);
        const int k = dx & 7;
        // Starts on the baseline row and moves up 80 bytes per step, so g[0] is the lowest row of
        // the glyph.
        int p = 80 * y + (dx >> 3);
        for (int r = 0; r < 8; ++r, p -= 80) {
          frame[p] |= static_cast<uint8_t>(g[r] >> k);
          // Holds the bits pushed out of the first byte: with k = 3, 0xFF splits into 0x1F and
          // 0xE0.
          frame[p + 1] |= static_cast<uint8_t>(g[r] << (8 - k));
        }
      }
    });
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.SetBytesProcessed(state.iterations() * kCharacters * 16);
}
BENCHMARK(BM_BitmapTextKernel)->Unit(benchmark::kMicrosecond);

constexpr int kSide = 64;
constexpr int kSideBytes = kSide / 8;

std::vector<uint8_t> test_image() {
  std::vector<uint8_t> image(kSide * kSideBytes);
  // Adding the row number makes each row differ from the one above by 41 modulo 256. Without it
  // the difference would be 40 and the rows would repeat after 32.
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
  return image;
}

// A 64 x 64 image at column 101 (unaligned) in each orientation.
void BM_Image(benchmark::State& state) {
  Bench b;
  const std::vector<uint8_t> image = test_image();
  for (size_t i = 0; i < image.size(); ++i)
    b.machine.memory.write8(kHostSegment, static_cast<uint16_t>(i), image[i]);
  const uint8_t o = static_cast<uint8_t>(state.range(0));
  const ImageCall call{FarPtr{0, kHostSegment}, kSide, kSideBytes, kSide - 1, kSide - 1, o};
  for (auto _ : state) {
    // Resets the position, so the relative offsets start from the same point whatever the previous
    // draw left behind.
    move_to(b.d, 0, 0);
    draw_image_rel(b.d, call, 101, 100);
  }
  benchmark::DoNotOptimize(b.machine.adapter.packed(0));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);  // pixels
}
BENCHMARK(BM_Image)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// The same work on plain memory: the reversed-row copy (orientation 6) or
// the pixel transform into a cleared buffer (the others but 0), then 9
// shifted read-modify-writes per row.
void BM_ImageKernel(benchmark::State& state) {
  const std::vector<uint8_t> image = test_image();
  std::vector<uint8_t> work(16384), frame(28000, 0);
  const int o = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const uint8_t* src = image.data();
    if (o == 6) {
      for (int y = 0; y < kSide; ++y)
        std::memcpy(&work[y * kSideBytes], &image[(kSide - 1 - y) * kSideBytes], kSideBytes);
      src = work.data();
    } else if (o != 0) {
      // Clears 652 bytes, more than the 512 the picture takes. The loop below only sets bits, so a
      // pixel that is off relies on this.
      std::memset(work.data(), 0, (kSide + 8) * (kSide + 8) / 8 + 4);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          if (!(image[y * kSideBytes + x / 8] & (0x80 >> (x & 7)))) continue;
          int tx = x, ty = y;
          // Pixel (10, 3) goes to (3, 53) in orientation 1, (53, 60) in 2, (60, 10) in 3, (53, 3)
          // in 4, (3, 10) in 5 and (60, 53) in 7.
          switch (o) {
            case 1:
              tx = y;
              ty = kSide - 1 - x;
              break;
            case 2:
              tx = kSide - 1 - x;
              ty = kSide - 1 - y;
              break;
            case 3:
              tx = kSide - 1 - y;
              ty = x;
              break;
            case 4:
              tx = kSide - 1 - x;
              break;
            case 5:
              tx = y;
              ty = x;
              break;
            case 6:
              ty = kSide - 1 - y;
              break;
            default:
              tx = kSide - 1 - y;
              ty = kSide - 1 - x;
              break;
          }
          work[ty * kSideBytes + tx / 8] |= static_cast<uint8_t>(0x80 >> (tx & 7));
        }
      src = work.data();
    }
    const int k = 101 & 7;
    for (int r = 0; r < kSide; ++r) {
      int p = 80 * (100 + r) + 101 / 8;
      // Starting each row from 0 keeps the last bits of the row before out of the left edge.
      uint8_t prev = 0;
      for (int i = 0; i < kSideBytes; ++i, ++p) {
        const uint8_t byte = src[r * kSideBytes + i];
        frame[p] |= static_cast<uint8_t>((byte >> k) | (prev << (8 - k)));
        prev = byte;
      }
      // With k = 5 the last five pixels of the row are still in prev; this ninth write puts them
      // in the top bits of the next byte.
      frame[p] |= static_cast<uint8_t>(prev << (8 - k));
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
// Registers one run per orientation, matching BM_Image, so the timings can be compared orientation
// by orientation.
BENCHMARK(BM_ImageKernel)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace egadrv
