#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "driver/raster/raster_line.h"
#include "driver/raster/raster_state.h"
#include "support/driver_fixture.h"

namespace egadrv::testing {
namespace {

// A pixel and the byte written for it: the pixel's bit, or 0 for a dashed
// point at phase 2 or 3.
struct Point {
  int64_t x, y;
  uint8_t mask;
};

// The line rule on an unbounded plane in 64-bit arithmetic: along the major
// axis from the end with the smaller major coordinate, the minor coordinate
// stepping only when the error term is strictly positive.
std::vector<Point> walk(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool dashed) {
  static const uint8_t dashes[4] = {0xFF, 0xFF, 0x00, 0x00};
  const int64_t adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
  const bool x_major = adx >= ady;
  if (x_major ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int64_t major = x_major ? x1 : y1, minor = x_major ? y1 : x1;
  const int64_t end = x_major ? x2 : y2;
  const int64_t step = (x_major ? y1 <= y2 : x1 <= x2) ? 1 : -1;
  const int64_t mj = x_major ? adx : ady, mn = x_major ? ady : adx;
  int64_t e = 2 * mn - mj;
  std::vector<Point> points;
  for (int64_t k = 0;; ++k) {
    const int64_t x = x_major ? major : minor, y = x_major ? minor : major;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    points.push_back({x, y, static_cast<uint8_t>(dashed ? bit & dashes[k & 3] : bit)});
    if (major >= end) break;
    ++major;
    if (e > 0) {
      minor += step;
      e += 2 * mn - 2 * mj;
    } else {
      e += 2 * mn;
    }
  }
  return points;
}

// The solid line: horizontal and vertical lines in order, 45-degree lines
// from the upper end, the rest by the walk.
std::vector<Point> solid(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  std::vector<Point> points;
  auto add = [&](int64_t x, int64_t y) {
    points.push_back({x, y, static_cast<uint8_t>(0x80 >> (x & 7))});
  };
  if (y1 == y2) {
    for (int64_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
      add(x, y1);
  } else if (x1 == x2) {
    for (int64_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      add(x1, y);
  } else if (std::llabs(x2 - x1) == std::llabs(y2 - y1)) {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int64_t step = x2 > x1 ? 1 : -1;
    for (int64_t k = 0; k <= y2 - y1; ++k)
      add(x1 + step * k, y1 + k);
  } else {
    points = walk(x1, y1, x2, y2, false);
  }
  return points;
}

struct Access {
  uint16_t offset;
  uint8_t value;
  bool operator==(const Access&) const = default;
};

std::vector<Access> on_screen_accesses(const std::vector<Point>& points) {
  std::vector<Access> accesses;
  for (const auto& p : points)
    if (p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 350)
      accesses.push_back({static_cast<uint16_t>(p.y * 80 + p.x / 8), p.mask});
  return accesses;
}

PixelSet pixels_of(const std::vector<Point>& points) {
  PixelSet set;
  for (const auto& p : points)
    if (p.mask != 0 && p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 350)
      set.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
  return set;
}

class RasterLineProperty : public DriverFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    mark_spare_memory();
    d.raster.raster_op = raster_op_xor;  // a pixel written twice would vanish
  }

  // Draws one line with the trace on, checks that every access is a read
  // then a write of one on-screen offset, and returns the writes in order;
  // `lit_out` receives the pixels the line left set. The written bytes are
  // cleared again afterwards.
  std::vector<Access> draw(bool dashed, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           PixelSet& lit_out) {
    start_trace();
    if (dashed)
      dashed_raster_line(d, x1, y1, x2, y2);
    else
      raster_line(d, x1, y1, x2, y2);
    machine().trace.set_enabled(false);
    const auto& events = machine().trace.events();
    std::vector<Access> writes;
    EXPECT_EQ(events.size() % 2, 0u);
    for (size_t i = 4; i + 1 < events.size(); i += 2) {
      EXPECT_EQ(events[i].kind, pcmodel::TraceEvent::Kind::vram_read);
      EXPECT_EQ(events[i + 1].kind, pcmodel::TraceEvent::Kind::vram_write);
      EXPECT_EQ(events[i].address, events[i + 1].address);
      EXPECT_LT(events[i].address, 28000);
      writes.push_back({events[i].address, static_cast<uint8_t>(events[i + 1].value)});
    }
    lit_out.clear();
    for (const auto& w : writes) {
      if (w.offset >= 28000) continue;
      const uint8_t bits = machine().adapter.plane_byte(0, w.offset);
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) lit_out.insert({(w.offset % 80) * 8 + b, w.offset / 80});
    }
    for (const auto& w : writes) {
      if (w.offset >= 28000) continue;
      for (int p = 0; p < 4; ++p)
        machine().adapter.set_plane_byte(p, w.offset, 0);
    }
    return writes;
  }

  void check(bool dashed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    SCOPED_TRACE(::testing::Message()
                 << (dashed ? "dashed " : "solid ") << x1 << "," << y1 << " - " << x2 << "," << y2);
    const auto expected = dashed ? walk(x1, y1, x2, y2, true) : solid(x1, y1, x2, y2);
    PixelSet lit_pixels;
    const auto writes = draw(dashed, x1, y1, x2, y2, lit_pixels);
    EXPECT_EQ(lit_pixels, pixels_of(expected));
    // Horizontal solid lines write whole bytes, so only their pixels are
    // compared; every other line writes its points one by one, in order.
    if (dashed || y1 != y2) {
      EXPECT_EQ(writes, on_screen_accesses(expected));
    }
  }
};

TEST_F(RasterLineProperty, OnScreenLinesMatchTheReference) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> any_x(0, 639), any_y(0, 349), near(-12, 12), kind(0, 5);
  for (int i = 0; i < 3000; ++i) {
    int16_t x1 = static_cast<int16_t>(any_x(rng)), y1 = static_cast<int16_t>(any_y(rng));
    int16_t x2, y2;
    switch (kind(rng)) {
      case 0:  // short
        x2 = static_cast<int16_t>(std::clamp(x1 + near(rng), 0, 639));
        y2 = static_cast<int16_t>(std::clamp(y1 + near(rng), 0, 349));
        break;
      case 1:  // horizontal
        x2 = static_cast<int16_t>(any_x(rng));
        y2 = y1;
        break;
      case 2:  // vertical
        x2 = x1;
        y2 = static_cast<int16_t>(any_y(rng));
        break;
      case 3: {  // 45 degrees
        int len = std::uniform_int_distribution<int>(-349, 349)(rng);
        x2 = static_cast<int16_t>(std::clamp(x1 + len, 0, 639));
        y2 = static_cast<int16_t>(y1 + ((x2 - x1) * (kind(rng) < 3 ? 1 : -1)));
        if (y2 < 0 || y2 > 349) y2 = y1;
        break;
      }
      default:
        x2 = static_cast<int16_t>(any_x(rng));
        y2 = static_cast<int16_t>(any_y(rng));
        break;
    }
    check(false, x1, y1, x2, y2);
    check(true, x1, y1, x2, y2);
  }
  EXPECT_TRUE(spare_memory_intact());
}

TEST_F(RasterLineProperty, LinesOffTheScreenKeepTheirOnScreenPixels) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wide(-2000, 2000), edge(-60, 700), full(-32768, 32767),
      kind(0, 4);
  for (int i = 0; i < 3000; ++i) {
    auto pick = [&](int k) {
      return static_cast<int16_t>(k == 0 ? full(rng) : k == 1 ? edge(rng) : wide(rng));
    };
    const int k = kind(rng) % 3;
    int16_t x1 = pick(k), y1 = pick(k), x2 = pick(k), y2 = pick(k);
    if (kind(rng) == 0) y2 = y1;  // horizontal
    if (kind(rng) == 0) x2 = x1;  // vertical
    if (kind(rng) == 0) y2 = static_cast<int16_t>(std::clamp(y1 + (x2 - x1), -32768, 32767));
    check(false, x1, y1, x2, y2);
    check(true, x1, y1, x2, y2);
  }
  EXPECT_TRUE(spare_memory_intact());
}

TEST_F(RasterLineProperty, LinesThroughTheCornersAndEdges) {
  // Ends just off each edge and corner, where the cut is most easily off by one.
  const int16_t xs[] = {-1, 0, 1, 638, 639, 640, -700, 1300};
  const int16_t ys[] = {-1, 0, 1, 348, 349, 350, -400, 760};
  for (int16_t x1 : xs)
    for (int16_t y1 : ys)
      for (int16_t x2 : xs)
        for (int16_t y2 : ys) {
          check(false, x1, y1, x2, y2);
          check(true, x1, y1, x2, y2);
        }
  EXPECT_TRUE(spare_memory_intact());
}

}  // namespace
}  // namespace egadrv::testing
