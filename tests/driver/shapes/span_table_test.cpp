/*
 * Exercises the table of spans that filled shapes are drawn from: one pair of left and right
 * columns per visible row, kept in the emulated machine's memory. A test sets the window, gets a
 * SpanTable from span_table, empties it with span_clear, widens rows with points, lines or
 * segments, and then reads the words back or fills the screen from them. Clearing has to come
 * before adding, because the buffer starts out holding a byte pattern. That same pattern reveals
 * writes past the end of the table.
 */
#include "driver/shapes/span_table.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/shapes/row_extent.h"
#include "driver/state/draw_state_ops.h"
#include "pcmodel/machine.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using Extents = std::map<int, std::pair<int, int>>;  // world row -> (left_x, right_x)

// Holds a driver with a work buffer of its own. Inside namespace egadrv a bare testing:: names the
// project's helpers, so GoogleTest has to be written ::testing.
class SpanTableTest : public testing::DriverFixture, public ::testing::Test {
 protected:
  SpanTableTest() {
    // DOS counts in paragraphs of 16 bytes, so 0x400 is 16384 bytes. The largest table needs 350 *
    // 4 = 1400, which leaves plenty of room to notice an overrun.
    segment = machine().dos.allocate(0x400).value;
    d.screen.work_buffer = FarPtr{0, segment};
    // The window starts at -100 so that walks through small negative coordinates still land in
    // rows of the table.
    window(-100, -100, 639, 349);
    for (uint16_t i = 0; i < 16384; ++i)
      machine().memory.write8(segment, i, 0xA5);
    set_color(d, 1);
  }

  void window(int xmin, int ymin, int xmax, int ymax) {
    set_clip_window(d, static_cast<int16_t>(xmin), static_cast<int16_t>(ymin),
                    static_cast<int16_t>(xmax), static_cast<int16_t>(ymax));
  }

  // Reads one entry at a byte offset from the start of the buffer, as a signed value because
  // columns may lie left of zero.
  int16_t word(uint16_t at) { return static_cast<int16_t>(machine().memory.read16(segment, at)); }

  // The non-empty rows of a zoom-1 table.
  Extents rows(const SpanTable& t) {
    Extents out;
    for (int j = 0; j < t.row_count; ++j) {
      // Row j takes four bytes, left column first: row 10 has its left end at offset 40 and its
      // right end at 42.
      const int16_t l = word(static_cast<uint16_t>(4 * j)),
                    r = word(static_cast<uint16_t>(4 * j + 2));
      // A left end beyond the right end marks an empty row. The key is the world row, not the
      // index in the table.
      if (l <= r) out[static_cast<int>(t.first_row) + j] = {l, r};
    }
    return out;
  }

  uint16_t segment = 0;
};

// The window's top row lies at scan row origin_y, so the last world row is the smaller of ymax and
// ymin + 349 - origin_y. For 0..400 with origin 100 that is 249. A negative origin pushes the
// first rows off the top: -50 makes row 50 the first one.
TEST_F(SpanTableTest, RowRangeFromWindowAndOrigin) {
  const struct {
    int ymin, ymax, origin_y;
    int last_row, count, first_row, first_scan_row;
  } cases[] = {
      {0, 400, 0, 349, 350, 0, 0},                 // cut at the screen's last row
      {100, 300, 20, 300, 201, 100, 20},           // the whole window fits
      {0, 400, 100, 249, 250, 0, 100},             //
      {0, 400, 349, 0, 1, 0, 349},                 // one row left on the screen
      {0, 400, 350, -1, 0, 0, 349},                // origin below the screen: no rows
      {0, 400, -50, 399, 350, 50, 0},              // rows above the screen left out
      {0, 10000, -5000, 5349, 350, 5000, 0},       // never more than 350 entries
      {0, 400, -5000, 400, 0, 5000, 0},            // the window ends above the screen
      {-30000, 30000, 0, -29651, 350, -30000, 0},  // a window taller than 32767 rows
      {10, 5, 0, 5, 0, 10, 0},                     // inverted window
  };
  for (const auto& c : cases) {
    window(0, c.ymin, 639, c.ymax);
    set_origin(d, 0, static_cast<int16_t>(c.origin_y));
    SpanTable t = span_table(d, d.screen.work_buffer);
    SCOPED_TRACE(::testing::Message() << c.ymin << ".." << c.ymax << " origin " << c.origin_y);
    EXPECT_EQ(span_last_row(d.draw), c.last_row);
    EXPECT_EQ(t.row_count, c.count);
    EXPECT_EQ(span_row_count(d, d.screen.work_buffer), c.count);
    // A table without rows has no meaningful start, so the start values listed for those cases are
    // not compared.
    if (c.count > 0) {
      EXPECT_EQ(t.first_row, c.first_row);
      EXPECT_EQ(t.first_scan_row, c.first_scan_row);
    }
  }
}

TEST_F(SpanTableTest, NoRowsWithoutABufferOrWithAnInvertedWindow) {
  d.screen.work_buffer = FarPtr{0, 0};
  EXPECT_EQ(span_table(d, d.screen.work_buffer).row_count, 0);
  // The buffer is put back first, so that the second zero can only come from the window. This
  // window is inverted in x alone; its rows would be valid.
  d.screen.work_buffer = FarPtr{0, segment};
  window(10, 0, 5, 349);
  EXPECT_EQ(span_table(d, d.screen.work_buffer).row_count, 0);
}

TEST_F(SpanTableTest, ClearWritesTheEmptyValuesAndNothingMore) {
  window(-20, 100, 300, 109);
  SpanTable t = span_table(d, d.screen.work_buffer);
  ASSERT_EQ(t.row_count, 10);
  span_clear(d.pc, t);
  for (uint16_t j = 0; j < 10; ++j) {
    // An empty row holds xmax + 2 on the left and xmin - 2 on the right, here 300 + 2 and -20 - 2.
    // Ten rows fill bytes 0 to 39, and the pattern must survive from byte 40 on.
    EXPECT_EQ(word(static_cast<uint16_t>(4 * j)), 302);
    EXPECT_EQ(word(static_cast<uint16_t>(4 * j + 2)), -22);
  }
  for (uint16_t i = 40; i < 16384; ++i)
    ASSERT_EQ(machine().memory.read8(segment, i), 0xA5) << i;

  // At the ends of the coordinate range the empty values stay empty.
  window(-32768, 0, 32767, 9);
  // 32767 + 2 and -32768 - 2 do not fit in 16 bits. The values stop at the limits, because
  // wrapping would put left below right and turn an empty row into a used one.
  SpanTable full = span_table(d, d.screen.work_buffer);
  span_clear(d.pc, full);
  EXPECT_EQ(word(0), 32767);
  EXPECT_EQ(word(2), -32768);
  EXPECT_TRUE(rows(full).empty());
}

// One walk and the rows it should leave behind; bresenham picks span_add_line, otherwise
// span_add_segment runs.
struct WalkCase {
  bool bresenham;
  int x1, y1, x2, y2;
  Extents want;
};

TEST_F(SpanTableTest, EdgeWalkers) {
  // Segments find the shorter axis by division with half the longer distance added. From (0, 0) to
  // (5, -2), column 3 gives (-6 + 2) / 5 = 0 and column 5 gives (-10 + 2) / 5 = -1, so the end row
  // -2 is missed. Lines reach both ends and give the same rows when drawn backwards.
  const WalkCase cases[] = {
      {true, 0, 0, 5, 2, {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}}},
      {true, 5, 2, 0, 0, {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}}},
      {true,
       0,
       0,
       2,
       5,
       {{0, {0, 0}}, {1, {0, 0}}, {2, {1, 1}}, {3, {1, 1}}, {4, {2, 2}}, {5, {2, 2}}}},
      {true, 0, 2, 5, 0, {{0, {4, 5}}, {1, {2, 3}}, {2, {0, 1}}}},
      {true, 3, 0, 0, 3, {{0, {3, 3}}, {1, {2, 2}}, {2, {1, 1}}, {3, {0, 0}}}},
      {true, 0, 3, 3, 0, {{0, {3, 3}}, {1, {2, 2}}, {2, {1, 1}}, {3, {0, 0}}}},
      {true, 4, 4, 4, 4, {{4, {4, 4}}}},
      {false, 0, 0, 5, 2, {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}}},
      {false, 0, 0, -1, 2, {{0, {0, 0}}, {1, {0, 0}}, {2, {0, 0}}}},  // (-2 + 1) / 2 -> 0
      {false, 0, 0, 1, 2, {{0, {0, 0}}, {1, {1, 1}}, {2, {1, 1}}}},
      // Negative quotients truncate toward zero: the walk never reaches y = -2.
      {false, 0, 0, 5, -2, {{0, {0, 3}}, {-1, {4, 5}}}},
      {false, 7, 7, 7, 7, {{7, {7, 7}}}},
  };
  for (const WalkCase& c : cases) {
    SpanTable t = span_table(d, d.screen.work_buffer);
    // Rows only ever widen, so without a fresh clear the spans of the previous case would show up
    // in this one.
    span_clear(d.pc, t);
    const int16_t x1 = static_cast<int16_t>(c.x1), y1 = static_cast<int16_t>(c.y1);
    const int16_t x2 = static_cast<int16_t>(c.x2), y2 = static_cast<int16_t>(c.y2);
    if (c.bresenham)
      span_add_line(d, t, x1, y1, x2, y2);
    else
      span_add_segment(d, t, x1, y1, x2, y2);
    EXPECT_EQ(rows(t), c.want) << (c.bresenham ? "line " : "segment ") << c.x1 << "," << c.y1
                               << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(SpanTableTest, PointsWidenTheirRowsOnlyWithinTheTable) {
  window(0, 0, 100, 400);
  SpanTable t = span_table(d, d.screen.work_buffer);
  span_clear(d.pc, t);
  span_add_point(d, t, 40, 10);  // one point: a one-pixel span
  span_add_point(d, t, 7, 20);
  span_add_point(d, t, 9, 20);
  span_add_point(d, t, 3, 20);
  span_add_point(d, t, 5, -1);   // above the window
  span_add_point(d, t, 5, 350);  // below the screen
  span_add_point(d, t, 5, 400);
  // The first point of a row sets both ends, even far outside the window.
  span_add_point(d, t, 300, 30);
  // Clearing left 102 and -2 in this row. Taking only the minimum and maximum against those would
  // give 102..300 instead of 250..300.
  span_add_point(d, t, 250, 30);
  span_add_point(d, t, -60, 31);
  EXPECT_EQ(rows(t), (Extents{{10, {40, 40}}, {20, {3, 9}}, {30, {250, 300}}, {31, {-60, -60}}}));
}

// Long walks across rows outside the window cost nothing and write nothing.
TEST_F(SpanTableTest, WalksAcrossTheWholeCoordinateRange) {
  window(0, 0, 639, 349);
  SpanTable t = span_table(d, d.screen.work_buffer);
  span_clear(d.pc, t);
  // The ends are 65535 apart on both axes, more than a signed 16-bit difference can hold. The
  // segment has x = y and the line x = -1 - y, so row 349 must span -350 to 349.
  span_add_segment(d, t, -32768, -32768, 32767, 32767);
  span_add_line(d, t, 32767, -32768, -32768, 32767);
  const Extents got = rows(t);
  EXPECT_EQ(got.at(0), std::make_pair(-1, 0));
  EXPECT_EQ(got.at(349), std::make_pair(-350, 349));
  for (uint16_t i = 4 * 350; i < 16384; ++i)
    ASSERT_EQ(machine().memory.read8(segment, i), 0xA5) << i;
}

TEST_F(SpanTableTest, DeviceFillIsCutAtTheScreen) {
  window(0, 0, 639, 349);
  SpanTable t = span_table(d, d.screen.work_buffer);
  span_clear(d.pc, t);
  span_add_point(d, t, -5, 10);
  span_add_point(d, t, 700, 10);
  span_add_point(d, t, 650, 11);
  span_add_point(d, t, 700, 11);
  span_add_point(d, t, -9, 12);
  span_add_point(d, t, -1, 12);
  // Row 10 runs from -5 to 700 and is cut to 0..639. Row 11 lies wholly to the right of the screen
  // and row 12 wholly to the left, so neither may leave a pixel at the edge.
  span_fill_device(d, t);
  const auto extents = testing::row_extents(machine().adapter.visible_rows());
  EXPECT_EQ(extents[10], (testing::RowExtent{0, 639, true}));
  for (int y = 0; y < 350; ++y) {
    if (y != 10) {
      EXPECT_EQ(extents[y].first, -1) << y;
    }
  }
}

TEST_F(SpanTableTest, EmptyTableDrawsNothing) {
  // The widest window gives the empty values at the 16-bit limits, and both fills must still skip
  // those rows. The 28000 offsets checked are 350 rows of 80 bytes.
  window(-32768, -32768, 32767, 32767);
  SpanTable t = span_table(d, d.screen.work_buffer);
  span_clear(d.pc, t);
  span_fill_device(d, t);
  span_fill_world(d, t);
  for (uint16_t o = 0; o < 28000; ++o)
    ASSERT_EQ(machine().adapter.packed(o), 0u) << o;
}

}  // namespace
}  // namespace egadrv
