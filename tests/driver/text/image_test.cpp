#include "driver/text/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/interface/work_buffer.h"
#include "driver/raster/adapter_setup.h"
#include "pcmodel/trace.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::art;
using testing::DriverFixture;
using testing::Start;

// Packs a picture ('#' ink) into rows of `row_bytes` bytes, bit 7 leftmost.
std::vector<uint8_t> pack(const std::vector<std::string>& rows, uint16_t row_bytes) {
  std::vector<uint8_t> bytes(rows.size() * row_bytes, 0);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] == '#') bytes[y * row_bytes + x / 8] |= 0x80 >> (x % 8);
  return bytes;
}

struct ImageFixture : DriverFixture {
  ImageFixture() : DriverFixture(Start::drawing) {
    give_work_buffer();
    // Recognisable contents, so that what is (not) written shows.
    for (uint32_t i = 0; i < work_buffer_bytes; ++i)
      machine().memory.write8(work_segment(), static_cast<uint16_t>(i), 0xEE);
  }
  uint8_t work(uint16_t offset) const { return machine().memory.read8(work_segment(), offset); }
  std::vector<uint8_t> work_bytes(uint16_t offset, size_t n) const {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i)
      out.push_back(work(static_cast<uint16_t>(offset + i)));
    return out;
  }
  bool work_untouched(uint32_t from = 0, uint32_t to = work_buffer_bytes) const {
    for (uint32_t i = from; i < to; ++i)
      if (work(static_cast<uint16_t>(i)) != 0xEE) return false;
    return true;
  }
  std::vector<uint8_t> memory_bytes() const { return memory().bytes(); }
  // Whether every byte of the PC's memory outside the WorkBuffer is as it
  // was in `before`.
  bool only_work_buffer_changed(const std::vector<uint8_t>& before) const {
    const std::vector<uint8_t>& now = machine().memory.bytes();
    const size_t start = size_t{work_segment()} * 16, end = start + work_buffer_bytes;
    for (size_t i = 0; i < now.size(); ++i)
      if ((i < start || i >= end) && now[i] != before[i]) return false;
    return true;
  }
  void draw(ImageCall call, int16_t dx, int16_t dy) { draw_image_rel(d, call, dx, dy); }
  // Counts the register programmings for drawing: one per blit_rows call.
  int set_ups() const {
    int n = 0;
    for (const auto& e : machine().trace.events())
      n += e.kind == pcmodel::TraceEvent::Kind::port_out && e.address == 0x3C4;
    return n;
  }
  size_t writes() const { return trace_count(pcmodel::TraceEvent::Kind::vram_write); }
};

// 11 x 5 pixels, no symmetry; the bit past the width in the top row
// (column 15) is set, as a host may leave it.
const std::vector<std::string> source_art = {
    "#####..........#", "#...#...........", "#####...........",
    "#...............", "#.........#.....",
};

TEST(DrawImage, TurnsAndMirrorsIntoEveryOrientation) {
  struct Case {
    uint8_t orientation;
    std::string picture;
  };
  const Case cases[] = {
      {0, art({"#####..........#", "#...#...........", "#####...........", "#...............",
               "#.........#....."})},
      // A quarter turn counterclockwise: the top row becomes the left column.
      {1, art({"....#...", "........", "........", "........", "........", "........", "###.....",
               "#.#.....", "#.#.....", "#.#.....", "#####..."})},
      {2, art({"#.........#.....", "..........#.....", "......#####.....", "......#...#.....",
               "......#####....."})},
      {3, art({"#####...", "..#.#...", "..#.#...", "..#.#...", "..###...", "........", "........",
               "........", "........", "........", "#......."})},
      {4, art({"......#####.....", "......#...#.....", "......#####.....", "..........#.....",
               "#.........#....."})},
      {5, art({"#####...", "#.#.....", "#.#.....", "#.#.....", "###.....", "........", "........",
               "........", "........", "........", "....#..."})},
      // Upside down: whole bytes are copied, the bit past the width with them.
      {6, art({"#.........#.....", "#...............", "#####...........", "#...#...........",
               "#####..........#"})},
      {7, art({"#.......", "........", "........", "........", "........", "........", "..###...",
               "..#.#...", "..#.#...", "..#.#...", "#####..."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.orientation));
    ImageFixture f;
    const FarPtr image = f.put(pack(source_art, 2));
    const bool quarter = (c.orientation & 1) != 0;
    const uint16_t rows = quarter ? 11 : 5;
    const uint16_t row_bytes = quarter ? 1 : 2;
    move_to(f.d, 100, 200);
    f.draw({image, rows, row_bytes, 10, 4, c.orientation}, 16, 20);
    EXPECT_EQ(f.picture(116, 220, 8 * row_bytes, rows), c.picture);
    EXPECT_EQ(f.d.draw.current_x, 116);
    EXPECT_EQ(f.d.draw.current_y, 220);
    // Nothing but the image itself.
    int ink = 0;
    for (char ch : c.picture)
      ink += ch == '#';
    EXPECT_EQ(f.lit_count(), ink);
  }
}

TEST(TransformImage, LeavesTheReversedRowsAtTheUpperHalfAndTheTurnAtTheStart) {
  const std::vector<uint8_t> source = pack(source_art, 2);
  std::vector<uint8_t> reversed;
  for (int y = 4; y >= 0; --y)
    reversed.insert(reversed.end(), &source[2 * y], &source[2 * y + 2]);

  // Orientation 6 is the reversed copy itself: the start stays as it was.
  ImageFixture six;
  ImageCall call{six.put(source), 5, 2, 10, 4, 6};
  transform_image(six.d.pc, six.d.screen.work_buffer, call);
  EXPECT_EQ(call.image, (FarPtr{0x2000, six.work_segment()}));
  EXPECT_EQ(six.work_bytes(0x2000, 10), reversed);
  EXPECT_TRUE(six.work_untouched(0, 0x2000));
  EXPECT_TRUE(six.work_untouched(0x2000 + 10));

  // Orientation 4 turns that copy by half: the mirror lands at offset 0.
  ImageFixture four;
  call = ImageCall{four.put(source), 5, 2, 10, 4, 4};
  transform_image(four.d.pc, four.d.screen.work_buffer, call);
  EXPECT_EQ(call.image, (FarPtr{0, four.work_segment()}));
  EXPECT_EQ(four.work_bytes(0x2000, 10), reversed);
  EXPECT_EQ(four.work_bytes(0, 10),
            pack({"......#####.....", "......#...#.....", "......#####.....", "..........#.....",
                  "#.........#....."},
                 2));

  // Orientation 1 straight from the host's image: nothing at the upper half.
  ImageFixture one;
  call = ImageCall{one.put(source), 11, 1, 10, 4, 1};
  transform_image(one.d.pc, one.d.screen.work_buffer, call);
  EXPECT_EQ(call.image, (FarPtr{0, one.work_segment()}));
  EXPECT_TRUE(one.work_untouched(0x2000));
}

TEST(TransformImage, ClearsTheWordsTheSizeAsks) {
  struct Case {
    uint16_t last_column, last_row;
    uint16_t cleared_bytes;  // 2 n, n = (((W + 8)(H + 8) / 8 + 1) / 2) + 1
  };
  const Case cases[] = {{15, 15, 74}, {0, 0, 2 * ((81 / 8 + 1) / 2 + 1)}, {246, 246, 8130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_column);
    ImageFixture f;
    const uint32_t source_bytes = uint32_t(c.last_row + 1) * (c.last_column / 8 + 1);
    ImageCall call{
        f.put(std::vector<uint8_t>(source_bytes, 0)), 1, 1, c.last_column, c.last_row, 2};
    transform_image(f.d.pc, f.d.screen.work_buffer, call);
    EXPECT_EQ(f.work_bytes(0, c.cleared_bytes), std::vector<uint8_t>(c.cleared_bytes, 0));
    EXPECT_EQ(f.work(c.cleared_bytes), 0xEE);
    EXPECT_TRUE(f.work_untouched(0x2000));
  }
}

TEST(TransformImage, KeepsTheLargestImageInsideTheWorkBuffer) {
  // 247 x 247: (255 * 255) = 65,025 is within the limit; every pixel set.
  ImageFixture f;
  const uint16_t side = 247, row_bytes = 31;
  std::vector<std::string> full(side, std::string(side, '#'));
  const FarPtr image = f.put(pack(full, row_bytes));
  const std::vector<uint8_t> before = f.memory_bytes();
  for (uint8_t o = 1; o <= 7; ++o) {
    SCOPED_TRACE(int(o));
    ImageCall call{image, side, row_bytes, side - 1, side - 1, o};
    ASSERT_TRUE(image_call_is_sound(f.d.screen.work_buffer, call));
    transform_image(f.d.pc, f.d.screen.work_buffer, call);
    EXPECT_TRUE(f.only_work_buffer_changed(before));  // nothing past the buffer's end
  }
  EXPECT_TRUE(f.work_untouched(8130, 0x2000));  // nor past the cleared first half
  EXPECT_TRUE(f.work_untouched(0x2000 + side * row_bytes, 0x4000));
}

TEST(DrawImage, RefusesWhatCannotBeDrawnSoundly) {
  struct Case {
    const char* what;
    uint16_t offset;
    uint16_t rows, row_bytes, last_column, last_row;
    uint8_t orientation;
    bool work_buffer;
  };
  const Case cases[] = {
      {"orientation 8", 0, 8, 1, 7, 7, 8, true},
      {"orientation 255", 0, 8, 1, 7, 7, 255, true},
      {"a turn without a WorkBuffer", 0, 8, 1, 7, 7, 1, false},
      {"248 x 248 is past the transform limit", 0, 248, 31, 247, 247, 2, true},
      {"a side alone past the limit", 0, 1, 1, 65535, 0, 2, true},
      {"a host image running past its segment", 0xFFF8, 9, 1, 0, 0, 0, true},
      {"a source running past its segment", 0xFFF8, 1, 1, 7, 8, 2, true},
      {"drawn rows past the WorkBuffer", 0, 8193, 1, 7, 7, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageFixture f;
    const FarPtr image = f.put(std::vector<uint8_t>(8, 0xFF), c.offset);
    if (!c.work_buffer) release_buffers(f.d);
    const std::vector<uint8_t> before = f.memory_bytes();
    f.draw({image, c.rows, c.row_bytes, c.last_column, c.last_row, c.orientation}, 10, 20);
    EXPECT_EQ(f.lit_count(), 0);
    EXPECT_EQ(f.memory_bytes(), before);
    EXPECT_EQ(f.d.draw.current_x, 10);
    EXPECT_EQ(f.d.draw.current_y, 20);
  }

  // A zoom divisor of 0 has no cuts to compute: nothing is drawn. set_zoom
  // never takes 0, so only a state set by hand holds it.
  ImageFixture zero;
  zero.d.draw.zoom = 0;
  zero.draw({zero.put(std::vector<uint8_t>(8, 0xFF)), 8, 1, 0, 0, 0}, 10, 20);
  EXPECT_EQ(zero.lit_count(), 0);
  EXPECT_EQ(zero.d.draw.current_x, 10);

  // The same calls within the limits are drawn.
  ImageFixture ok;
  ok.draw({ok.put(std::vector<uint8_t>(8, 0xFF), 0xFFF8), 8, 1, 7, 7, 7}, 10, 20);
  EXPECT_EQ(ok.lit_count(), 64);
}

TEST(DrawImage, RejectsImagesOutsideTheWindowWithoutTouchingTheWorkBuffer) {
  struct Case {
    int16_t x, y;
  };
  // Window (100, 100)-(199, 199); a 16 x 8 image.
  // The last two pass the rejections but keep no row or no byte.
  const Case cases[] = {{200, 150}, {150, 200}, {83, 150}, {150, 91}, {150, 92}, {84, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ImageFixture f;
    set_clip_window(f.d, 100, 100, 199, 199);
    f.draw({f.put(std::vector<uint8_t>(16, 0xFF)), 8, 2, 15, 7, 2}, c.x, c.y);
    EXPECT_EQ(f.lit_count(), 0);
    EXPECT_TRUE(f.work_untouched());
    EXPECT_EQ(f.d.draw.current_x, c.x);
  }
}

TEST(DrawImage, DrawsAnUnclippedImageInOneCallAtTheCurrentPoint) {
  ImageFixture f;
  set_clip_window(f.d, 50, 40, 639, 349);
  set_origin(f.d, 8, 10);
  f.start_trace();
  std::vector<std::string> square(16, "#..............#");
  square[0] = square[15] = "################";
  f.draw({f.put(pack(square, 2)), 16, 2, 0, 0, 0}, 60, 50);  // device (18, 20)
  EXPECT_EQ(f.picture(18, 20, 16, 16),
            art({"################", "#..............#", "#..............#", "#..............#",
                 "#..............#", "#..............#", "#..............#", "#..............#",
                 "#..............#", "#..............#", "#..............#", "#..............#",
                 "#..............#", "#..............#", "#..............#", "################"}));
  EXPECT_EQ(f.lit_count(), 60);
  EXPECT_EQ(f.set_ups(), 1);
  // Not on a byte boundary: each row touches one byte more.
  EXPECT_EQ(f.writes(), 16u * 3);
  EXPECT_TRUE(f.work_untouched());
}

TEST(DrawImage, DropsTheWholeByteThatCrossesALeftOrRightEdge) {
  ImageFixture f;
  set_clip_window(f.d, 100, 0, 300, 349);
  f.start_trace();
  const std::vector<std::string> bar(2, std::string(24, '#'));
  f.draw({f.put(pack(bar, 3)), 2, 3, 0, 0, 0}, 97, 30);  // left = 3: the first byte goes
  // World x 105 on is drawn: device 5 (window minimum at origin 0).
  EXPECT_EQ(f.picture(0, 30, 24, 2), art({".....################...", ".....################..."}));
  EXPECT_EQ(f.set_ups(), 2);  // one blit_rows call per row

  ImageFixture g;
  set_clip_window(g.d, 0, 0, 120, 349);
  g.draw({g.put(pack(bar, 3)), 2, 3, 0, 0, 0}, 100, 30);  // right = 3: the last byte goes
  EXPECT_EQ(g.picture(96, 30, 32, 2),
            art({"....################............", "....################............"}));
}

TEST(DrawImage, CutsRowsAboveAndBelowTheWindow) {
  ImageFixture f;
  set_clip_window(f.d, 0, 100, 639, 103);
  set_origin(f.d, 0, 100);  // world and device rows coincide
  std::vector<std::string> rows;
  for (int i = 0; i < 8; ++i)
    rows.push_back(std::string(i + 1, '#'));
  f.draw({f.put(pack(rows, 1)), 8, 1, 0, 0, 0}, 16, 98);  // rows 0, 1 above; 6, 7 below
  EXPECT_EQ(f.picture(16, 100, 8, 4), art({"###.....", "####....", "#####...", "######.."}));
  EXPECT_EQ(f.lit_count(), 3 + 4 + 5 + 6);
}

TEST(DrawImage, KeepsOnePixelPerPixelAtZoomFourAndCutsInWorldUnits) {
  ImageFixture f;
  f.use_zoom(4);
  std::vector<std::string> rows(16, std::string(16, '#'));
  const FarPtr image = f.put(pack(rows, 2));
  f.draw({image, 16, 2, 0, 0, 0}, 40, 80);  // device (10, 20), 16 x 16 pixels
  EXPECT_EQ(
      f.picture(9, 19, 18, 18),
      art({"..................", ".################.", ".################.", ".################.",
           ".################.", ".################.", ".################.", ".################.",
           ".################.", ".################.", ".################.", ".################.",
           ".################.", ".################.", ".################.", ".################.",
           ".################.", ".................."}));

  // For clipping it counts as 64 x 64 world units: 6 units above the window
  // cut ceil(6 / 4) = 2 rows, and the rest starts at T(-6) + 2 = 1.
  ImageFixture g;
  g.use_zoom(4);
  g.draw({g.put(pack(rows, 2)), 16, 2, 0, 0, 0}, 40, -6);
  EXPECT_EQ(g.lit_count(), 16 * 14);
  EXPECT_EQ(g.picture(10, 0, 16, 1), std::string(16, '.') + "\n");
  std::string full_rows;
  for (int i = 0; i < 14; ++i)
    full_rows += std::string(16, '#') + "\n";
  EXPECT_EQ(g.picture(10, 1, 16, 14), full_rows);
}

TEST(DrawImage, CutsTheLeftEdgeInDevicePixelsRoundedUpThenInWholeBytes) {
  // At zoom 4, 36 world units left of the window are ceil(36 / 4) = 9 device
  // pixels: two whole bytes go. The image starts at T(-36) = -9, so its third
  // byte lands on device column -9 + 16 = 7.
  ImageFixture f;
  f.use_zoom(4);
  const std::vector<std::string> bar(1, "########.#.#.#.#########");
  f.draw({f.put(pack(bar, 3)), 1, 3, 0, 0, 0}, -36, 40);
  EXPECT_EQ(f.picture(0, 10, 24, 1), ".......########.........\n");
}

TEST(DrawImage, NeverWritesOffTheScreenWhateverTheWindowAndOrigin) {
  struct Case {
    const char* what;
    int16_t origin_x, origin_y;
    int16_t x, y;
    int lit;
  };
  // A 24 x 20 image, all ink, in a window far larger than the screen.
  const Case cases[] = {
      {"past the right edge, aligned", 624, 0, 0, 10, 16 * 20},
      {"past the right edge, unaligned", 627, 0, 0, 10, 13 * 20},
      {"past the left edge", -5, 0, 0, 10, 19 * 20},
      {"below the last scan line", 0, 340, 0, 0, 24 * 10},
      {"above the first scan line", 0, -15, 0, 0, 24 * 5},
      {"far away", 30000, 30000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageFixture f;
    set_clip_window(f.d, 0, 0, 20000, 20000);
    set_origin(f.d, c.origin_x, c.origin_y);
    std::vector<std::string> rows(20, std::string(24, '#'));
    f.draw({f.put(pack(rows, 3)), 20, 3, 0, 0, 0}, c.x, c.y);
    EXPECT_EQ(f.lit_count(), c.lit);
    EXPECT_TRUE(f.spare_memory_untouched());
  }
}

TEST(BlitRows, LeavesTheScreenUnchangedUnderZeroBitsIncludingTheExtraByte) {
  ImageFixture f;
  // A striped background under XOR.
  for (uint16_t o = 80 * 10; o < 80 * 12; ++o) {
    f.machine().adapter.set_plane_byte(0, o, 0x55);
    f.machine().adapter.set_plane_byte(1, o, 0x55);
  }
  set_xor_mode(f.d);
  f.start_trace();
  blit_rows(f.d, f.put({0xF0, 0x0F, 0x81, 0x18}), 2, 2, 3, 10);
  EXPECT_EQ(f.writes(), 2u * 3);
  // Ink at columns 3..6 and 15..18, then 3 and 10, 14, 15; the rest keeps
  // its stripes, the low bits of each row's extra byte among them.
  EXPECT_EQ(f.picture(0, 10, 24, 2), art({".#..#.##.#.#.#..#.##.#.#", ".#...#.#.###.##..#.#.#.#"}));
}

}  // namespace
}  // namespace egadrv
