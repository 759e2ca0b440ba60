// Drawing through the host's calling convention: open the screen, set the
// state, draw lines and rectangles, close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/host.h"

namespace egadrv::host {
namespace {

enum Slot : uint8_t {
  open_display = 0,
  close_display = 1,
  get_work_buffer = 4,
  get_screen_limits = 6,
  get_color = 7,
  set_color = 8,
  get_zoom = 9,
  set_zoom = 10,
  set_clip_window = 11,
  set_origin = 12,
  save_state = 15,
  restore_state = 16,
  dashed_line = 23,
  dashed_line_rel = 24,
  line = 28,
  line_rel = 29,
  move_to = 30,
  move_rel = 31,
  clear_rect = 43,
  fill_rect = 44,
  invert_rect = 45,
  set_xor_mode = 46,
  set_or_mode = 47,
};

uint32_t far(FarPtr p) {
  return (uint32_t{p.segment} << 16) | p.offset;
}
uint32_t w(int v) {
  return static_cast<uint16_t>(v);
}

struct Scenario {
  Host host;
  FarPtr buffer, error;

  Scenario() {
    host.init(0xA55A);
    buffer = host.reserve(2);
    error = host.reserve(1);
  }
  pcmodel::Machine& m() { return host.machine(); }
  CallResult call(uint8_t slot, std::initializer_list<uint32_t> args) {
    return host.call(slot, args);
  }
  void open(uint16_t max_zoom) {
    EXPECT_EQ(call(open_display, {far(buffer), max_zoom, far(error)}).ax, 0);
    EXPECT_EQ(m().memory.read8(error.segment, error.offset), 0);
  }
  std::string picture(int x0, int y0, int w, int h) {
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x)
        out += m().adapter.pixel(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  int lit_count() {
    int n = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        n += m().adapter.pixel(x, y);
    return n;
  }
  // Lines and rectangles of every kind, partly clipped by the window.
  void draw_everything() {
    call(line, {w(-20), w(-20), w(200), w(120)});
    call(line, {w(10), w(5), w(10), w(300)});
    call(move_to, {w(0), w(50)});
    call(line_rel, {w(500), w(0)});
    call(dashed_line, {w(-50), w(30), w(150), w(-10)});
    call(dashed_line_rel, {w(-30), w(40)});
    call(fill_rect, {w(20), w(20), w(60), w(40)});
    call(invert_rect, {w(-5), w(35), w(30), w(90)});
  }
};

TEST(StateScenario, OpenReportsTheBufferAndTheScreenLimits) {
  Scenario s;
  EXPECT_EQ(s.call(get_work_buffer, {}).ax, 0);
  EXPECT_EQ(s.call(get_work_buffer, {}).dx, 0);
  EXPECT_EQ(s.call(get_color, {}).ax & 0xFF, 0x0F);
  s.open(4);
  const uint16_t segment = s.m().memory.read16(s.buffer.segment, s.buffer.offset);
  const CallResult wb = s.call(get_work_buffer, {});
  EXPECT_EQ(wb.dx, segment);
  EXPECT_EQ(wb.ax, 0);
  const FarPtr limits = s.host.reserve(4);
  s.call(get_screen_limits, {far(limits), far(far_add(limits, 2))});
  EXPECT_EQ(s.m().memory.read16(limits.segment, limits.offset), 639);
  EXPECT_EQ(s.m().memory.read16(limits.segment, limits.offset + 2), 349);
  EXPECT_EQ(s.m().bios.mode(), 0x0F);
  s.call(close_display, {});
  EXPECT_EQ(s.m().bios.mode(), pcmodel::Bios::kInitialMode);
  EXPECT_EQ(s.call(get_work_buffer, {}).dx, 0);
}

TEST(StateScenario, DrawsAtZoomFourInOrThenXor) {
  Scenario s;
  s.open(4);
  s.call(set_clip_window, {w(-40), w(-40), w(39), w(23)});
  s.call(set_origin, {w(2), w(1)});
  s.call(set_zoom, {4});
  EXPECT_EQ(s.call(get_zoom, {}).ax, 4);
  s.call(set_color, {3});
  s.call(fill_rect, {w(-40), w(-40), w(-33), w(-37)});    // 2 x 1 pixels at the corner
  s.call(line, {w(-100), w(-20), w(100), w(-20)});        // row 6, the whole window width
  s.call(dashed_line, {w(-40), w(-30), w(-40), w(100)});  // column 2, rows 3 .. 16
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
  s.call(set_xor_mode, {});
  s.call(line, {w(-100), w(-20), w(100), w(-20)});
  s.call(fill_rect, {w(-40), w(-40), w(39), w(-37)});
  EXPECT_EQ(s.picture(0, 0, 24, 7),
            "........................\n"
            "....##################..\n"
            "........................\n"
            "..#.....................\n"
            "..#.....................\n"
            "........................\n"
            "........................\n");
  s.call(set_or_mode, {});
  s.call(close_display, {});
}

// Drawing everything twice in XOR gives every plane of every byte back,
// both before the first colour is chosen (all four planes written) and in
// a colour (planes 0 and 1).
TEST(StateScenario, XorTwiceRestoresEveryPlane) {
  for (bool choose_colour : {false, true}) {
    SCOPED_TRACE(choose_colour ? "colour 1" : "no colour chosen yet");
    Scenario s;
    s.open(1);
    s.call(set_clip_window, {w(0), w(0), w(300), w(100)});
    s.call(set_origin, {w(5), w(7)});
    s.call(fill_rect, {w(100), w(0), w(300), w(100)});
    if (choose_colour) s.call(set_color, {1});
    s.call(set_xor_mode, {});
    const std::vector<uint32_t> before = s.m().adapter.packed_planes();
    s.draw_everything();
    EXPECT_NE(s.m().adapter.packed_planes(), before);
    s.draw_everything();
    EXPECT_EQ(s.m().adapter.packed_planes(), before);
  }
}

TEST(StateScenario, SaveRestoreAroundAChangedWindow) {
  Scenario s;
  s.open(2);
  s.call(set_clip_window, {w(0), w(0), w(99), w(99)});
  s.call(set_zoom, {2});
  s.call(move_to, {w(10), w(10)});
  s.call(save_state, {});
  s.call(set_zoom, {1});
  s.call(set_clip_window, {w(0), w(0), w(639), w(349)});
  s.call(move_rel, {w(5), w(5)});
  s.call(restore_state, {});
  EXPECT_EQ(s.call(get_zoom, {}).ax, 2);
  s.call(line_rel, {w(200), w(0)});  // clipped at x = 99, drawn at zoom 2
  EXPECT_EQ(s.lit_count(), 50 - 5);
  EXPECT_TRUE(s.m().adapter.pixel(5, 5));
  EXPECT_TRUE(s.m().adapter.pixel(49, 5));
  s.call(clear_rect, {w(0), w(0), w(99), w(99)});
  EXPECT_EQ(s.lit_count(), 0);
  EXPECT_EQ(s.host.driver().draw.current_x, 210);
}

}  // namespace
}  // namespace egadrv::host
