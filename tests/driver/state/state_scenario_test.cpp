// Drawing through the host's calling convention: open the screen, set the
// state, draw lines and rectangles, close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/host_fixture.h"

namespace egadrv::host {
namespace {

// The driver loaded and initialised; the screen is opened by the test.
struct Scenario : testing::HostFixture {
  Scenario() : HostFixture(testing::Start::loaded) {}
  // Has to run before a zoom other than 1 is set; the tests here pass a maximum no smaller than
  // the zoom they use later.
  void open_ok(int max_zoom) {
    EXPECT_EQ(call(Slot::open_display, {buffer_out(), max_zoom, error_out()}).ax, 0);
    EXPECT_EQ(error_byte(), 0);
  }
  // Lines and rectangles of every kind, partly clipped by the window.
  void draw_everything() {
    // The relative lines start from points fixed within this method, so a second run covers the
    // same pixels whatever the current point was before; the XOR test relies on that. line_rel
    // leaves from (0, 50), and dashed_line_rel from (150, -10), the unclipped end of the dashed
    // line before it.
    call(Slot::line, {-20, -20, 200, 120});
    call(Slot::line, {10, 5, 10, 300});
    call(Slot::move_to, {0, 50});
    call(Slot::line_rel, {500, 0});
    call(Slot::dashed_line, {-50, 30, 150, -10});
    call(Slot::dashed_line_rel, {-30, 40});
    call(Slot::fill_rect, {20, 20, 60, 40});
    call(Slot::invert_rect, {-5, 35, 30, 90});
  }
};

TEST(StateScenario, OpenReportsTheBufferAndTheScreenLimits) {
  Scenario s;
  EXPECT_EQ(s.call(Slot::get_work_buffer).ax, 0);
  EXPECT_EQ(s.call(Slot::get_work_buffer).dx, 0);
  EXPECT_EQ(s.call(Slot::get_color).ax & 0xFF, 0x0F);
  s.open_ok(4);
  const uint16_t segment = s.buffer_word();
  const CallResult wb = s.call(Slot::get_work_buffer);
  EXPECT_EQ(wb.dx, segment);
  EXPECT_EQ(wb.ax, 0);
  // Room for two words: the right limit is written to the first, the bottom limit two bytes
  // further on.
  const FarPtr limits = s.reserve(4);
  s.call(Slot::get_screen_limits, {limits, far_add(limits, 2)});
  EXPECT_EQ(s.machine().memory.read16(limits.segment, limits.offset), 639);
  EXPECT_EQ(s.machine().memory.read16(limits.segment, limits.offset + 2), 349);
  EXPECT_EQ(s.machine().bios.mode(), 0x0F);
  s.call(Slot::close_display);
  // Closing must undo both effects of opening: the video mode and the work buffer's segment.
  EXPECT_EQ(s.machine().bios.mode(), pcmodel::Bios::kInitialMode);
  EXPECT_EQ(s.call(Slot::get_work_buffer).dx, 0);
}

TEST(StateScenario, DrawsAtZoomFourInOrThenXor) {
  Scenario s;
  s.open_ok(4);
  // A device coordinate is (world - minimum) / 4 + origin. Across, the 80 units give 20 columns, 2
  // to 21; down, the 64 units give rows 1 to 16. So y = -20 falls on 20 / 4 + 1 = row 6, and y =
  // -30 on 10 / 4 + 1 = row 3.
  s.call(Slot::set_clip_window, {-40, -40, 39, 23});
  s.call(Slot::set_origin, {2, 1});
  s.call(Slot::set_zoom, {4});
  EXPECT_EQ(s.call(Slot::get_zoom).ax, 4);
  s.call(Slot::set_color, {3});
  s.call(Slot::fill_rect, {-40, -40, -33, -37});    // 2 x 1 pixels at the corner
  s.call(Slot::line, {-100, -20, 100, -20});        // row 6, the whole window width
  s.call(Slot::dashed_line, {-40, -30, -40, 100});  // column 2, rows 3 .. 16
  EXPECT_EQ(s.picture(0, 0, 24, 18),
            "........................\n"
            "..##....................\n"
            "........................\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n"
            "..####################..\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n"
            "........................\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n"
            "........................\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n");
  s.call(Slot::set_xor_mode);
  // The same line a second time, now in XOR, takes out all of row 6.
  s.call(Slot::line, {-100, -20, 100, -20});
  // Columns 2 and 3 of row 1 were already lit and go dark, while 4 to 21 light up.
  s.call(Slot::fill_rect, {-40, -40, 39, -37});
  EXPECT_EQ(s.picture(0, 0, 24, 7),
            "........................\n"
            "....##################..\n"
            "........................\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n"
            "........................\n");
  s.call(Slot::set_or_mode);
  s.call(Slot::close_display);
}

// Drawing everything twice in XOR gives every plane of every byte back,
// both before the first colour is chosen (all four planes written) and in
// a colour (planes 0 and 1).
TEST(StateScenario, XorTwiceRestoresEveryPlane) {
  for (bool choose_colour : {false, true}) {
    SCOPED_TRACE(choose_colour ? "colour 1" : "no colour chosen yet");
    Scenario s;
    s.open_ok(1);
    s.call(Slot::set_clip_window, {0, 0, 300, 100});
    s.call(Slot::set_origin, {5, 7});
    // Gives XOR both lit and dark pixels to work on. It comes before the colour and mode are
    // changed, so it is drawn alike in both rounds.
    s.call(Slot::fill_rect, {100, 0, 300, 100});
    if (choose_colour) s.call(Slot::set_color, {1});
    s.call(Slot::set_xor_mode);
    const std::vector<uint32_t> before = s.machine().adapter.packed_planes();
    s.draw_everything();
    // Without this check, a driver that drew nothing at all would pass the comparison below.
    EXPECT_NE(s.machine().adapter.packed_planes(), before);
    s.draw_everything();
    EXPECT_EQ(s.machine().adapter.packed_planes(), before);
  }
}

TEST(StateScenario, SaveRestoreAroundAChangedWindow) {
  Scenario s;
  s.open_ok(2);
  s.call(Slot::set_clip_window, {0, 0, 99, 99});
  s.call(Slot::set_zoom, {2});
  s.call(Slot::move_to, {10, 10});
  s.call(Slot::save_state);
  // Restoring brings back the divisor without rebuilding the zoom table, so the line drawn at zoom
  // 2 further down also relies on this call leaving the table built for 2 as it is.
  s.call(Slot::set_zoom, {1});
  s.call(Slot::set_clip_window, {0, 0, 639, 349});
  s.call(Slot::move_rel, {5, 5});
  s.call(Slot::restore_state);
  EXPECT_EQ(s.call(Slot::get_zoom).ax, 2);
  s.call(Slot::line_rel, {200, 0});  // clipped at x = 99, drawn at zoom 2
  // The line starts from the restored point (10, 10), not from the moved one. World x 10 to 99
  // maps to columns 5 to 49, which is 45 pixels.
  EXPECT_EQ(s.lit_count(), 50 - 5);
  EXPECT_TRUE(s.machine().adapter.pixel(5, 5));
  EXPECT_TRUE(s.machine().adapter.pixel(49, 5));
  s.call(Slot::clear_rect, {0, 0, 99, 99});
  EXPECT_EQ(s.lit_count(), 0);
  // 10 + 200: the line's unclipped end, which clear_rect leaves in place.
  EXPECT_EQ(s.host.driver().draw.current_x, 210);
}

}  // namespace
}  // namespace egadrv::host
