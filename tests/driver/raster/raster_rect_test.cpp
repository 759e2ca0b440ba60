/*
 * Checks the clear, invert and fill rectangle routines against a model that works pixel by pixel.
 * The access tests start a trace, call one routine and compare the recorded port writes and video
 * memory reads and writes with set-up lines, the model's accesses and, for clear and invert, reset
 * lines. The others load the planes, or leave them blank, and compare the resulting bytes. Drawing
 * state in `d` and the adapter's planes and registers carry over between calls within a test, so
 * the order of calls matters.
 */
#include "driver/raster/raster_rect.h"

#include <gtest/gtest.h>

#include <random>

#include "driver/raster/raster_line.h"
#include "driver/raster/raster_state.h"
#include "support/driver_fixture.h"
#include "support/trace_text.h"

namespace egadrv::testing {
namespace {

class RasterRect : public DriverFixture, public ::testing::Test {
 protected:
  // Gives every plane of every offset a distinct-looking value.
  void fill_planes() {
    // The counter is 32 bits wide because a 16-bit one would wrap at 65535 and the loop would
    // never end.
    for (uint32_t o = 0; o < 65536; ++o)
      for (int p = 0; p < 4; ++p)
        machine().adapter.set_plane_byte(p, static_cast<uint16_t>(o),
                                         static_cast<uint8_t>(o * 29 + p * 83));
  }
  // Must stay the same formula as in fill_planes, since the tests use it to recompute the old
  // contents instead of keeping a copy.
  static uint8_t filled(uint32_t o, int p) { return static_cast<uint8_t>(o * 29 + p * 83); }
};

using testing::read_line;
using testing::write_line;

// The accesses a rectangle makes, worked out pixel by pixel: each scan line
// top to bottom, each byte touched left to right, read then written with
// the bits of its pixels inside x1..x2 (complemented when `complement`).
std::vector<std::string> rect_accesses(int x1, int y1, int x2, int y2, bool complement) {
  std::vector<std::string> lines;
  for (int y = y1; y <= y2; ++y)
    for (int byte = x1 / 8; byte <= x2 / 8; ++byte) {
      uint8_t mask = 0;
      for (int b = 0; b < 8; ++b)
        if (byte * 8 + b >= x1 && byte * 8 + b <= x2) mask |= static_cast<uint8_t>(0x80 >> b);
      const auto o = static_cast<uint16_t>(y * 80 + byte);
      lines.push_back(read_line(o));
      lines.push_back(write_line(o, complement ? static_cast<uint8_t>(~mask) : mask));
    }
  return lines;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Write mode 0, the AND function and all four planes. The read loads the latches, and the
// complemented mask is ANDed with them, so bits outside the rectangle survive and those inside
// become 0.
const std::vector<std::string> kClearSetUp = {"out 3ce 05", "out 3cf 00", "out 3ce 03",
                                              "out 3cf 08", "out 3c4 02", "out 3c5 0f"};
// XOR on planes 0 and 1 only. No write mode is programmed here, unlike for a clear.
const std::vector<std::string> kInvertSetUp = {"out 3ce 03", "out 3cf 18", "out 3c4 02",
                                               "out 3c5 03"};
// These values follow the fixture's starting colour and operation: the plane mask goes to the Map
// Mask and the raster operation to the function register. Tests that change either cannot use this
// list.
const std::vector<std::string> kFillSetUp = {"out 3c4 02", "out 3c5 ff", "out 3ce 03",
                                             "out 3cf 10"};
// Puts back write mode 0 and OR but leaves the Map Mask as the operation set it.
const std::vector<std::string> kReset = {"out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 10"};

TEST_F(RasterRect, EachOperationProgramsOnceAndTouchesEachByteOnce) {
  // The x ranges cover runs inside one byte, whole bytes, a partial byte at either end, a whole
  // byte plus one pixel, and single columns. The last case is the bottom right pixel, at offset
  // 349 * 80 + 79 = 27999.
  const int16_t rects[][4] = {{3, 5, 12, 6},    {2, 0, 5, 0},        {0, 0, 639, 349},
                              {0, 10, 639, 12}, {1, 10, 639, 11},    {0, 10, 638, 11},
                              {8, 3, 15, 4},    {8, 3, 16, 3},       {7, 300, 600, 302},
                              {13, 0, 13, 4},   {639, 349, 639, 349}};
  for (const auto& r : rects) {
    SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1] << " - " << r[2] << "," << r[3]);
    const bool column = r[0] == r[2];
    start_trace();
    raster_clear_rect(d, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(trace_lines(),
              concat(concat(kClearSetUp, rect_accesses(r[0], r[1], r[2], r[3], true)), kReset));
    start_trace();
    raster_invert_rect(d, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(trace_lines(),
              concat(concat(kInvertSetUp, rect_accesses(r[0], r[1], r[2], r[3], false)), kReset));
    start_trace();
    raster_fill_rect(d, r[0], r[1], r[2], r[3]);
    const auto fill = trace_lines();
    EXPECT_EQ(fill, concat(kFillSetUp, rect_accesses(r[0], r[1], r[2], r[3], false)));
    if (column) {  // handed to the line
      start_trace();
      raster_line(d, r[0], r[1], r[2], r[3]);
      EXPECT_EQ(trace_lines(), fill);
    }
  }
}

TEST_F(RasterRect, ClearingTheScreenZeroesThePictureAndNothingBeyond) {
  struct Mode {
    uint8_t plane_mask, raster_op;
  };
  // Clearing must ignore the current colour and operation, so even mask 0x00, with which a fill
  // writes nothing, has to give zeros in all planes.
  for (Mode mode : {Mode{0xFF, raster_op_or}, Mode{0x00, raster_op_or}, Mode{0x00, raster_op_xor},
                    Mode{0x03, raster_op_xor}}) {
    fill_planes();
    d.raster.plane_mask = mode.plane_mask;
    d.raster.raster_op = mode.raster_op;
    raster_clear_rect(d, 0, 0, 639, 349);
    bool ok = true;
    // The picture takes 350 * 80 = 28000 bytes; offsets from there on must still hold the fill
    // pattern. The scan stops after the first offset that differs.
    for (uint32_t o = 0; o < 65536 && ok; ++o)
      for (int p = 0; p < 4; ++p)
        ok = ok && plane(p, static_cast<uint16_t>(o)) == (o < 28000 ? 0 : filled(o, p));
    EXPECT_TRUE(ok) << "plane mask " << int{mode.plane_mask} << " op " << int{mode.raster_op};
  }
}

TEST_F(RasterRect, InvertAndClearActOnTheirBytesAndPlanes) {
  fill_planes();
  raster_invert_rect(d, 3, 5, 12, 6);
  for (uint32_t o = 0; o < 65536; ++o)
    for (int p = 0; p < 4; ++p) {
      uint8_t flip = 0;
      if (p < 2 && (o == 400 || o == 480)) flip = 0x1F;
      if (p < 2 && (o == 401 || o == 481)) flip = 0xF8;
      ASSERT_EQ(plane(p, static_cast<uint16_t>(o)), filled(o, p) ^ flip) << o << " plane " << p;
    }
  raster_invert_rect(d, 3, 5, 12, 6);
  fill_planes();  // back to the start, then check it was restored by the second inversion
  const auto start = machine().adapter.packed_planes();
  raster_invert_rect(d, 3, 5, 12, 6);
  raster_invert_rect(d, 3, 5, 12, 6);
  EXPECT_TRUE(machine().adapter.packed_planes() == start);

  // Relies on the pair of inversions above having brought the fill pattern back, because the
  // expected bytes are computed from it.
  raster_clear_rect(d, 3, 5, 12, 6);
  for (uint32_t o = 0; o < 65536; ++o)
    for (int p = 0; p < 4; ++p) {
      // The kept bits are the complement of the rectangle's masks, and there is no plane condition
      // because a clear acts on all four.
      uint8_t keep = 0xFF;
      if (o == 400 || o == 480) keep = 0xE0;
      if (o == 401 || o == 481) keep = 0x07;
      ASSERT_EQ(plane(p, static_cast<uint16_t>(o)), filled(o, p) & keep) << o << " plane " << p;
    }
}

TEST_F(RasterRect, SingleColumnFillIsALine) {
  raster_fill_rect(d, 10, 0, 10, 3);
  EXPECT_EQ(plane_pixels(), pixel_set({{10, 0}, {10, 1}, {10, 2}, {10, 3}}));
  // One pixel is also a column, of height 1. It adds to the four already lit.
  raster_fill_rect(d, 10, 4, 10, 4);
  EXPECT_EQ(plane_pixels(), pixel_set({{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}}));
}

TEST_F(RasterRect, ColourZeroFillsNothingWhileClearAndInvertAct) {
  fill_planes();
  const auto start = machine().adapter.packed_planes();
  d.raster.plane_mask = 0x00;
  // With no plane enabled the writes change nothing under either operation. Both shapes are tried
  // because a column takes the path through the line.
  for (uint8_t op : {raster_op_or, raster_op_xor}) {
    d.raster.raster_op = op;
    raster_fill_rect(d, 3, 5, 300, 60);
    raster_fill_rect(d, 3, 5, 3, 60);
  }
  EXPECT_TRUE(machine().adapter.packed_planes() == start);
  raster_invert_rect(d, 0, 0, 7, 0);
  EXPECT_EQ(plane(0, 0), static_cast<uint8_t>(~filled(0, 0)));
  EXPECT_EQ(plane(1, 0), static_cast<uint8_t>(~filled(0, 1)));
  EXPECT_EQ(plane(2, 0), filled(0, 2));
  raster_clear_rect(d, 0, 1, 7, 1);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(plane(p, 80), 0) << p;
}

TEST_F(RasterRect, FillUsesTheColourAndRasterOperation) {
  d.raster.plane_mask = 0x03;
  raster_fill_rect(d, 0, 0, 15, 0);
  EXPECT_EQ(plane(0, 0), 0xFF);
  EXPECT_EQ(plane(1, 1), 0xFF);
  EXPECT_EQ(plane(2, 0), 0x00);
  d.raster.raster_op = raster_op_xor;
  raster_fill_rect(d, 4, 0, 11, 0);
  // Pixels 4..11 give masks 0x0F and 0xF0, so XOR turns the two 0xFF bytes into 0xF0 and 0x0F.
  EXPECT_EQ(plane(0, 0), 0xF0);
  EXPECT_EQ(plane(1, 1), 0x0F);
}

TEST_F(RasterRect, ClearAndInvertLeaveWriteModeZeroWithOr) {
  // Starts in write mode 1, where a write stores the latches and ignores the data written, so mode
  // 0 afterwards shows that the routine set it itself.
  machine().adapter.out(0x3CE, 5);
  machine().adapter.out(0x3CF, 1);
  raster_clear_rect(d, 3, 5, 12, 6);
  EXPECT_EQ(machine().adapter.mode(), 0);
  EXPECT_EQ(machine().adapter.function_select(), raster_op_or);
  EXPECT_EQ(machine().adapter.map_mask(), 0x0F);
  machine().adapter.out(0x3CE, 5);
  machine().adapter.out(0x3CF, 1);
  raster_invert_rect(d, 3, 5, 12, 6);
  EXPECT_EQ(machine().adapter.mode(), 0);
  EXPECT_EQ(machine().adapter.function_select(), raster_op_or);
  EXPECT_EQ(machine().adapter.map_mask(), 0x03);
  // A fill resets nothing: its own function stays.
  d.raster.raster_op = raster_op_xor;
  raster_fill_rect(d, 3, 5, 12, 6);
  EXPECT_EQ(machine().adapter.function_select(), raster_op_xor);
}

TEST_F(RasterRect, CornersOutOfOrderDoNothing) {
  // The third case is a column with its ends reversed, and the last lies left of the screen as
  // well.
  const int16_t rects[][4] = {{20, 5, 10, 8}, {10, 8, 20, 5}, {10, 8, 10, 5}, {-1, 0, -2, 0}};
  for (const auto& r : rects) {
    start_trace();
    raster_clear_rect(d, r[0], r[1], r[2], r[3]);
    raster_fill_rect(d, r[0], r[1], r[2], r[3]);
    raster_invert_rect(d, r[0], r[1], r[2], r[3]);
    // Not even the set-up ports may be written, whereas a rectangle with ordered corners that
    // misses the screen still programs the adapter, as the next test expects.
    EXPECT_TRUE(machine().trace.events().empty())
        << r[0] << "," << r[1] << " - " << r[2] << "," << r[3];
  }
}

TEST_F(RasterRect, CornersOffTheScreenAreCutToIt) {
  struct CutCase {
    int16_t x1, y1, x2, y2;  // given
    int cx1, cy1, cx2, cy2;  // the part on the screen; cx1 > cx2 when none
  };
  // The extreme coordinates span more than an int16_t can hold: -32768..32767 is 65536 lines. The
  // case from x -5 to 0 becomes a single column only once it is cut.
  const CutCase cases[] = {
      {-10, -10, 700, 400, 0, 0, 639, 349}, {630, 340, 700, 400, 630, 340, 639, 349},
      {-32768, 5, 3, 5, 0, 5, 3, 5},        {5, -32768, 5, 32767, 5, 0, 5, 349},
      {640, 0, 900, 10, 1, 0, 0, 0},        {-50, 0, -1, 349, 1, 0, 0, 0},
      {0, 350, 639, 1000, 1, 0, 0, 0},      {-5, 100, 0, 101, 0, 100, 0, 101},
      {639, -3, 2000, -1, 1, 0, 0, 0},      {-100, -100, 32767, 32767, 0, 0, 639, 349},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    const bool none = c.cx1 > c.cx2;
    const auto accesses =
        none ? std::vector<std::string>{} : rect_accesses(c.cx1, c.cy1, c.cx2, c.cy2, false);
    mark_spare_memory();
    start_trace();
    raster_invert_rect(d, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(trace_lines(), concat(concat(kInvertSetUp, accesses), kReset));
    start_trace();
    raster_fill_rect(d, c.x1, c.y1, c.x2, c.y2);
    auto fill = trace_lines();
    // Skips the four set-up lines, which are present even when no pixel is on the screen, and
    // compares the accesses alone.
    EXPECT_EQ(std::vector<std::string>(fill.begin() + 4, fill.end()), accesses);
    start_trace();
    raster_clear_rect(d, c.x1, c.y1, c.x2, c.y2);
    // Only the number of lines is compared; their contents are checked in the first test.
    EXPECT_EQ(trace_lines().size(), kClearSetUp.size() + accesses.size() + kReset.size());
    EXPECT_TRUE(spare_memory_intact());
  }
}

TEST_F(RasterRect, RandomRectanglesFillExactlyTheirPartOnTheScreen) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> coord(-1000, 1500);
  mark_spare_memory();
  // With XOR a pixel drawn twice within one fill would vanish, so the comparison also catches
  // bytes written more than once.
  d.raster.raster_op = raster_op_xor;
  for (int i = 0; i < 300; ++i) {
    int x1 = coord(rng), x2 = coord(rng), y1 = coord(rng) / 2, y2 = coord(rng) / 2;
    // Sorted because corners out of order would draw nothing.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    std::vector<uint8_t> expected(28000, 0);
    for (int y = std::max(y1, 0); y <= std::min(y2, 349); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, 639); ++x)
        expected[y * 80 + x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
    const auto draw = [&] {
      raster_fill_rect(d, static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                       static_cast<int16_t>(x2), static_cast<int16_t>(y2));
    };
    const auto picture = [&] {
      std::vector<uint8_t> bytes(28000);
      for (uint16_t o = 0; o < 28000; ++o)
        bytes[o] = plane(0, o);
      return bytes;
    };
    draw();
    ASSERT_EQ(picture(), expected) << x1 << "," << y1 << " - " << x2 << "," << y2;
    draw();  // XOR again: back to empty
    // The next round's expected picture assumes an empty screen, so this second draw also serves
    // as the clearing step.
    ASSERT_EQ(picture(), std::vector<uint8_t>(28000, 0));
  }
  EXPECT_TRUE(spare_memory_intact());
}

}  // namespace
}  // namespace egadrv::testing
