/*
 * Pins down the line and point drawing with hand-worked cases, seen from two sides: the pixels
 * left in the planes, and the exact trace of port writes and memory accesses. The trace catches
 * what the picture hides, such as a pixel written twice under OR or a set-up repeated for every
 * point. Most tests set the plane mask and raster op first or rely on their load-time values,
 * draw, then compare; the xor and colour-zero tests compare whole planes before and after instead.
 */
#include "driver/raster/raster_line.h"

#include <gtest/gtest.h>

#include <map>

#include "driver/raster/raster_state.h"
#include "support/driver_fixture.h"
#include "support/trace_text.h"

namespace egadrv::testing {
namespace {

// The pixels are a set, so a case says which ones end up lit but not the order of drawing.
struct LineCase {
  int16_t x1, y1, x2, y2;
  PixelSet pixels;
};

class RasterLine : public DriverFixture, public ::testing::Test {};

TEST_F(RasterLine, WorkedExamplesSetExactlyTheirPixels) {
  // Ties decide several of these cases. For 0,0 - 4,2 the error term starts at 2 * 2 - 4 = 0, and
  // only a positive error moves the minor coordinate, so x = 1 stays on y = 0 and the step comes
  // at x = 2. For 0,0 - 5,1 it runs -3, -1, 1, which puts the step at x = 3.
  const LineCase cases[] = {
      {5, 10, 5, 10, {{5, 10}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {0, 0, 5, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
      {7, 0, 10, 3, {{7, 0}, {8, 1}, {9, 2}, {10, 3}}},
      {10, 0, 7, 3, {{10, 0}, {9, 1}, {8, 2}, {7, 3}}},
      {3, 20, 3, 24, {{3, 20}, {3, 21}, {3, 22}, {3, 23}, {3, 24}}},
  };
  for (const auto& c : cases) {
    // Lines are OR-ed in, so pixels of the previous case would otherwise still be set.
    machine().adapter.clear_memory();
    raster_line(d, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(plane_pixels(), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(RasterLine, HorizontalLinesWriteByteMasks) {
  struct MaskCase {
    int16_t x1, y, x2;
    // The map iterates in ascending offset, which is also the left-to-right order in which the
    // accesses are expected.
    std::map<uint16_t, uint8_t> bytes;
  };
  std::map<uint16_t, uint8_t> row7;
  for (uint16_t o = 560; o < 640; ++o)
    row7[o] = 0xFF;
  // Each end byte is masked to the pixels inside the line: 3..12 takes pixels 3 to 7 of byte 0
  // (0x1F) and 8 to 12 of byte 1 (0xF8). Within a single byte both masks apply, so 2..5 gives 0xFF
  // >> 2 & 0xFC = 0x3C.
  const MaskCase cases[] = {
      {2, 0, 5, {{0, 0x3C}}},
      {3, 0, 12, {{0, 0x1F}, {1, 0xF8}}},
      {0, 0, 15, {{0, 0xFF}, {1, 0xFF}}},
      {0, 7, 639, row7},
      {8, 1, 8, {{81, 0x80}}},
      {633, 349, 639, {{27999, 0x7F}}},
      {6, 2, 25, {{160, 0x03}, {161, 0xFF}, {162, 0xFF}, {163, 0xC0}}},
  };
  for (const auto& c : cases) {
    machine().adapter.clear_memory();
    start_trace();
    raster_line(d, c.x1, c.y, c.x2, c.y);
    // Sequencer register 2 gets the plane mask and graphics register 3 the raster op, here their
    // load-time values: all planes, OR.
    std::vector<std::string> expected = {"out 3c4 02", "out 3c5 ff", "out 3ce 03", "out 3cf 10"};
    for (auto [offset, mask] : c.bytes) {
      expected.push_back(testing::read_line(offset));
      expected.push_back(testing::write_line(offset, mask));
    }
    EXPECT_EQ(trace_lines(), expected) << c.x1 << ".." << c.x2 << " on " << c.y;
  }
}

TEST_F(RasterLine, ReversedLinesWriteTheSameBytesInTheSameOrder) {
  // A slanted line and its reverse are walked from the same end; a
  // horizontal or vertical line given backwards is taken in order.
  const int16_t lines[][4] = {{0, 0, 4, 2},   {0, 0, 2, 4},      {7, 0, 10, 3}, {10, 0, 7, 3},
                              {3, 9, 600, 7}, {100, 0, 90, 349}, {3, 0, 12, 0}, {5, 2, 5, 40}};
  for (const auto& l : lines) {
    start_trace();
    raster_line(d, l[0], l[1], l[2], l[3]);
    auto forward = trace_lines();
    start_trace();
    raster_line(d, l[2], l[3], l[0], l[1]);
    EXPECT_EQ(trace_lines(), forward) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
  }
}

TEST_F(RasterLine, DashedExamplesSetPhasesZeroAndOne) {
  // The phase counts steps along the major axis, two on and two off, from the end with the smaller
  // major coordinate, so a line and its reverse light the same pixels. In 0,0 - 9,2 points 0, 1,
  // 4, 5, 8 and 9 are lit, whatever y has reached by then.
  const LineCase cases[] = {
      {0, 0, 9, 0, {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}},
      {9, 0, 0, 0, {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}},
      {0, 0, 0, 5, {{0, 0}, {0, 1}, {0, 4}, {0, 5}}},
      {0, 5, 0, 0, {{0, 0}, {0, 1}, {0, 4}, {0, 5}}},
      {0, 0, 5, 5, {{0, 0}, {1, 1}, {4, 4}, {5, 5}}},
      {0, 0, 9, 2, {{0, 0}, {1, 0}, {4, 1}, {5, 1}, {8, 2}, {9, 2}}},
      {7, 7, 7, 7, {{7, 7}}},
  };
  for (const auto& c : cases) {
    machine().adapter.clear_memory();
    dashed_raster_line(d, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(plane_pixels(), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(RasterLine, DashedLineReadsAndWritesEveryPointEvenWhenOff) {
  start_trace();
  dashed_raster_line(d, 9, 0, 0, 0);
  // Ten points give ten read and write pairs, the off ones writing 00. Unlike a solid horizontal
  // line, a dashed one is not merged into whole bytes.
  const std::vector<std::string> expected = {
      "out 3c4 02", "out 3c5 ff", "out 3ce 03", "out 3cf 10", "rd 0", "wr 0 80", "rd 0", "wr 0 40",
      "rd 0",       "wr 0 00",    "rd 0",       "wr 0 00",    "rd 0", "wr 0 08", "rd 0", "wr 0 04",
      "rd 0",       "wr 0 00",    "rd 0",       "wr 0 00",    "rd 1", "wr 1 80", "rd 1", "wr 1 40"};
  EXPECT_EQ(trace_lines(), expected);
}

TEST_F(RasterLine, PointsProgramTheAdapterOncePerBatch) {
  d.raster.plane_mask = 0x03;
  d.raster.raster_op = raster_op_xor;
  start_trace();
  plot_point(d, 639, 349);
  // 6d5f is 27999, the last byte of the picture.
  EXPECT_EQ(trace_lines(), (std::vector<std::string>{"out 3c4 02", "out 3c5 03", "out 3ce 03",
                                                     "out 3cf 18", "rd 6d5f", "wr 6d5f 01"}));
  start_trace();
  prepare_plotting(d);
  // These calls rely on the one prepare_plotting before them and write no ports themselves. Pixel
  // 9,1 lies at 80 + 9 / 8 = 81 (hex 51), bit 0x80 >> 1 = 0x40.
  plot_pixel(d, 0, 0);
  plot_pixel(d, 9, 1);
  // Computed without a check, x = 640 would give offset 80, the start of the next scan line.
  plot_pixel(d, 640, 0);  // off the screen: not written
  plot_pixel(d, 0, -1);
  EXPECT_EQ(trace_lines(),
            (std::vector<std::string>{"out 3c4 02", "out 3c5 03", "out 3ce 03", "out 3cf 18",
                                      "rd 0", "wr 0 80", "rd 51", "wr 51 40"}));
}

// Lines that exercise every path, with ends in every byte position.
const int16_t kMixedLines[][4] = {
    {5, 10, 5, 10},   {3, 0, 12, 0},      {0, 7, 639, 7},   {7, 3, 7, 300},   {0, 0, 4, 2},
    {4, 2, 0, 0},     {0, 2, 4, 0},       {0, 0, 2, 4},     {7, 0, 10, 3},    {10, 0, 7, 3},
    {0, 0, 349, 349}, {639, 0, 290, 349}, {1, 1, 638, 348}, {638, 2, 3, 347}, {17, 300, 22, 1},
};

TEST_F(RasterLine, DrawingTwiceInXorRestoresEveryPlane) {
  // The fill varies with both offset and plane, so a byte put back in the wrong place or plane
  // shows up.
  for (uint16_t o = 0; o < 28000; ++o)
    for (int p = 0; p < 4; ++p)
      machine().adapter.set_plane_byte(p, o, static_cast<uint8_t>(o * 13 + p * 101));
  const auto before = machine().adapter.packed_planes();
  d.raster.raster_op = raster_op_xor;
  for (const auto& l : kMixedLines) {
    raster_line(d, l[0], l[1], l[2], l[3]);
    raster_line(d, l[0], l[1], l[2], l[3]);
    dashed_raster_line(d, l[0], l[1], l[2], l[3]);
    // Drawing the second dashed line from the other end cancels the first only if both put their
    // dashes on the same pixels.
    dashed_raster_line(d, l[2], l[3], l[0], l[1]);
  }
  EXPECT_TRUE(machine().adapter.packed_planes() == before);
}

TEST_F(RasterLine, ColourZeroChangesNothing) {
  for (uint16_t o = 0; o < 28000; ++o)
    machine().adapter.set_plane_byte(o & 3, o, 0x5A);
  const auto before = machine().adapter.packed_planes();
  // A plane mask of 0 enables no plane, so the lines still run but their writes reach no memory.
  d.raster.plane_mask = 0x00;
  for (uint8_t op : {raster_op_or, raster_op_xor}) {
    d.raster.raster_op = op;
    for (const auto& l : kMixedLines) {
      raster_line(d, l[0], l[1], l[2], l[3]);
      dashed_raster_line(d, l[0], l[1], l[2], l[3]);
      plot_point(d, l[0], l[1]);
    }
  }
  EXPECT_TRUE(machine().adapter.packed_planes() == before);
}

TEST_F(RasterLine, PlaneMaskChoosesThePlanesWritten) {
  raster_line(d, 0, 0, 9, 3);  // before any colour: all four planes
  d.raster.plane_mask = 0x03;
  raster_line(d, 0, 10, 9, 13);
  const PixelSet first = plane_pixels(0);
  // Each line has ten points, x = 0 to 9, and they lie on rows 0 to 3 and 10 to 13, so y < 10
  // separates them. Mask 0x03 lets the lower line into planes 0 and 1 only.
  for (int p = 0; p < 4; ++p) {
    PixelSet top, bottom;
    for (auto px : plane_pixels(p))
      (px.second < 10 ? top : bottom).insert(px);
    EXPECT_EQ(top.size(), 10u) << "plane " << p;
    EXPECT_EQ(bottom.size(), p < 2 ? 10u : 0u) << "plane " << p;
  }
}

// Every line pixel is read and then written exactly once, each write one
// bit, and the register set-up comes once, first.
TEST_F(RasterLine, EachPixelIsReadThenWrittenOnce) {
  for (const auto& l : kMixedLines) {
    start_trace();
    raster_line(d, l[0], l[1], l[2], l[3]);
    const auto& events = machine().trace.events();
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(port_lines(),
              (std::vector<std::string>{"out 3c4 02", "out 3c5 ff", "out 3ce 03", "out 3cf 10"}));
    std::set<std::pair<uint16_t, uint8_t>> seen_bits;
    std::set<uint16_t> seen_bytes;
    // A horizontal line sets several pixels with one write and a vertical one touches a new byte
    // on each row, so for both no byte may repeat. A slanted line can return to a byte for another
    // of its pixels, so there the offset and bit together must be new.
    const bool axis_parallel = l[0] == l[2] || l[1] == l[3];
    // The first four events are the port writes checked above; the rest must come in read and
    // write pairs.
    for (size_t i = 4; i < events.size(); i += 2) {
      ASSERT_EQ(events[i].kind, pcmodel::TraceEvent::Kind::vram_read);
      ASSERT_EQ(events[i + 1].kind, pcmodel::TraceEvent::Kind::vram_write);
      ASSERT_EQ(events[i].address, events[i + 1].address);
      const auto value = static_cast<uint8_t>(events[i + 1].value);
      if (axis_parallel) {
        EXPECT_TRUE(seen_bytes.insert(events[i].address).second) << "byte written twice";
      } else {
        EXPECT_EQ(value & (value - 1), 0) << "one bit per write";
        EXPECT_TRUE(seen_bits.insert({events[i].address, value}).second) << "pixel twice";
      }
    }
  }
}

PixelSet whole_row(int y) {
  PixelSet row;
  for (int x = 0; x < 640; ++x)
    row.insert({x, y});
  return row;
}

PixelSet main_diagonal() {
  PixelSet pixels;
  for (int k = 0; k < 350; ++k)
    pixels.insert({k, k});
  return pixels;
}

TEST_F(RasterLine, EndsOffTheScreenAreCutToIt) {
  // Cutting must not move the pixels that remain: they are those of the whole line's walk. For
  // -32768,0 - 32767,1 the error starts at 2 - 65535 = -65533 and gains 2 a step, so it turns
  // positive after 32767 steps and y moves on the next one. A width of 65535 also exceeds int16_t,
  // so these cases exercise the arithmetic at its widest.
  const LineCase cases[] = {
      {-5, 3, 2, 3, {{0, 3}, {1, 3}, {2, 3}}},
      {700, 3, 637, 3, {{637, 3}, {638, 3}, {639, 3}}},
      {-5, -1, 20, -1, {}},
      {-20, 3, -1, 3, {}},
      {6, -30000, 6, 1, {{6, 0}, {6, 1}}},
      {6, 400, 6, 347, {{6, 347}, {6, 348}, {6, 349}}},
      {640, 0, 640, 10, {}},
      {-3, -3, 1, 1, {{0, 0}, {1, 1}}},
      {641, -2, 636, 3, {{639, 0}, {638, 1}, {637, 2}, {636, 3}}},
      {-10, 0, 0, 10, {{0, 10}}},
      {-8, -1, 2, 4, {{0, 3}, {1, 3}, {2, 4}}},
      {-32768, 0, 32767, 1, whole_row(1)},  // the one step falls at x = 0
      {-32768, 0, 32767, 0, whole_row(0)},
      {-32768, -32768, 32767, 32767, main_diagonal()},
  };
  mark_spare_memory();
  for (const auto& c : cases) {
    machine().adapter.clear_memory();
    // The markers go in after the clearing, so that the check below finds them unless the line
    // wrote past the picture.
    mark_spare_memory();
    raster_line(d, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(plane_pixels(), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    EXPECT_TRUE(spare_memory_intact());
  }
}

}  // namespace
}  // namespace egadrv::testing
