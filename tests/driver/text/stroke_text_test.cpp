#include "driver/text/stroke_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/bitmap_text.h"
#include "driver/text/stroke_font.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"

namespace egadrv {
namespace {

const std::vector<uint8_t> kMarker = {0x00, 0xFF};

using testing::box;
using testing::Box;

// The screen open through the host (buffers for divisors up to 4), the
// window the whole screen at zoom 1 and the origin at (0, 0), so world and
// device coordinates agree; the colour as loaded.
class Scene : public testing::HostFixture {
 public:
  Scene() : HostFixture(testing::Start::loaded) {
    open(4);
    window(0, 0, 639, 349);
    origin(0, 0);
  }

  void marker() { stroke(place(kMarker), 300, 300, 1); }

  void stroke(FarPtr text, int x, int y, int scale) {
    call(Slot::draw_counted_stroke_text, {text, x, y, scale});
  }
  void stroke(const std::string& text, int x, int y, int scale) {
    stroke(place_counted(text), x, y, scale);
  }
  void stroke_rel(FarPtr text, int dx, int dy, int scale) {
    call(Slot::draw_counted_stroke_text_rel, {text, dx, dy, scale});
  }
  void stroke_text(int limit, const std::string& text, int x, int y, int scale) {
    call(Slot::draw_stroke_text, {limit, place_text(text), x, y, scale});
  }
  void stroke_text_rel(int limit, const std::string& text, int dx, int dy, int scale) {
    call(Slot::draw_stroke_text_rel, {limit, place_text(text), dx, dy, scale});
  }

  bool pending() { return d().text.alt_glyph_pending != 0; }
};

class StrokeText : public ::testing::Test {
 protected:
  Scene scene;
};

const char* const kCapitalA =
    ".###.\n"
    "#...#\n"
    "#...#\n"
    "#...#\n"
    "#####\n"
    "#...#\n"
    "#...#\n"
    "#...#\n";
const char* const kCapitalB =
    "####.\n"
    "#...#\n"
    "#...#\n"
    "####.\n"
    "#...#\n"
    "#...#\n"
    "#...#\n"
    "####.\n";

TEST_F(StrokeText, ScaleTwoDoublesHeightAndAdvance) {
  scene.stroke("AA", 100, 100, 2);
  EXPECT_EQ(scene.lit_box(), box(100, 86, 124, 100));  // 14 high; the second A starts at 116
  EXPECT_EQ(scene.lit_box(110, 80, 115, 101), Box{});  // the gap between them
  EXPECT_EQ(scene.current(), std::make_pair(100, 100));
}

TEST_F(StrokeText, NegativeScaleStacksCharactersDownward) {
  scene.stroke("AB", 100, 100, -1);
  EXPECT_EQ(scene.picture(100, 93, 5, 8), kCapitalA);
  EXPECT_EQ(scene.picture(100, 103, 5, 8), kCapitalB);  // B starts at (100, 110)
  EXPECT_EQ(scene.lit_box(), box(100, 93, 104, 110));
  EXPECT_EQ(scene.current(), std::make_pair(100, 100));

  Scene larger;
  larger.stroke("AB", 100, 100, -2);
  EXPECT_EQ(larger.lit_box(), box(100, 86, 108, 120));  // B starts at (100, 120)
  EXPECT_EQ(larger.current(), std::make_pair(100, 100));
}

TEST_F(StrokeText, BarLiesEightUnitsAboveTheStartPoint) {
  scene.stroke(scene.place_counted(std::vector<uint8_t>{0xC1}), 50, 60, 2);
  EXPECT_EQ(scene.picture(50, 43, 17, 5),
            ".................\n"
            "#################\n"  // Q + (0, -16) to Q + (16, -16)
            ".................\n"
            "..#####..........\n"  // the top of A, 14 above the baseline
            ".#.....#.........\n");
  EXPECT_EQ(scene.lit_box(), box(50, 44, 66, 60));
  EXPECT_EQ(scene.current(), std::make_pair(50, 60));
}

TEST_F(StrokeText, ScaleOneAtZoomTwoUsesTheStrokeFont) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  set_zoom(scene.d(), 2);
  scene.stroke("__", 10, 20, 1);
  // Each underscore is 8 world units, 4 pixels: world 10..26 is device 5..13.
  EXPECT_EQ(scene.lit_box(), box(5, 10, 13, 10));
  EXPECT_EQ(scene.current(), std::make_pair(10, 20));
}

TEST_F(StrokeText, ScaleZeroDrawsNothingAndLeavesTheReferencePoint) {
  scene.move(5, 5);
  scene.stroke("ABC", 100, 100, 0);
  EXPECT_TRUE(scene.lit_box().empty());
  EXPECT_EQ(scene.current(), std::make_pair(100, 100));
}

// After every call that draws, the current point is the first character's
// reference point; the relative slots move it first.
TEST_F(StrokeText, CurrentPointIsTheFirstReferencePoint) {
  scene.move(1, 1);
  scene.stroke("AB", 100, 50, 2);
  EXPECT_EQ(scene.current(), std::make_pair(100, 50));
  scene.stroke_rel(scene.place_counted("AB"), 0, 40, 2);
  EXPECT_EQ(scene.current(), std::make_pair(100, 90));
  EXPECT_EQ(scene.lit_box(100, 75, 140, 91), box(100, 76, 124, 90));

  scene.stroke_text(20, "Q", 300, 200, 3);
  EXPECT_EQ(scene.current(), std::make_pair(300, 200));
  scene.stroke_text_rel(20, "Q", 30, -60, -3);
  EXPECT_EQ(scene.current(), std::make_pair(330, 140));
  EXPECT_EQ(scene.lit_box(320, 100, 360, 150), box(330, 119, 342, 140));
}

TEST_F(StrokeText, ZeroTerminatedTextGoesThroughTheTextBuffer) {
  scene.stroke_text(0, "AB", 100, 100, 2);  // limit 0 admits one character
  EXPECT_EQ(scene.lit_box(), box(100, 86, 108, 100));
  EXPECT_EQ(scene.d().text.buffer.bytes[0], 1);
  EXPECT_EQ(scene.d().text.buffer.bytes[1], 'A');
}

// Bitmap text at scale 1 and zoom 1, except a lone character of 0x20 or less.
TEST(StrokeTextFallback, ScaleOneZoomOneGoesToTheBitmapFont) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  struct Case {
    std::vector<uint8_t> text;
    int scale;
    uint16_t zoom;
    bool bitmap;
  };
  const Case cases[] = {
      {{'A'}, 1, 1, true},   {{'A', 'B'}, 1, 1, true}, {{'!'}, 1, 1, true},
      {{0x85}, 1, 1, true},  {{0xA0}, 1, 1, true},     {{0x00, 0x41}, 1, 1, true},
      {{0x20}, 1, 1, false}, {{0x00}, 1, 1, false},    {{0x15}, 1, 1, false},
      {{'A'}, 2, 1, false},  {{'A'}, -1, 1, false},    {{'A'}, 1, 2, false},
  };
  for (const Case& c : cases) {
    Scene under_test;
    Scene expected;
    set_zoom(under_test.d(), c.zoom);
    set_zoom(expected.d(), c.zoom);
    under_test.stroke(under_test.place_counted(c.text), 40, 60, c.scale);
    const FarPtr text = expected.place_counted(c.text);
    if (c.bitmap) {
      draw_counted_text(expected.d(), text, 40, 60);
    } else {
      expected.move(40, 60);
      draw_stroke_string(expected.d(), host_text(text), static_cast<int16_t>(c.scale));
    }
    EXPECT_EQ(under_test.rows(), expected.rows())
        << "text of " << c.text.size() << " bytes, first " << int(c.text[0]) << ", scale "
        << c.scale << ", zoom " << c.zoom;
    EXPECT_EQ(under_test.current(), std::make_pair(40, 60));
  }
  // The two fonts draw A differently, so the comparison above tells them apart.
  Scene bitmap, stroke;
  draw_counted_text(bitmap.d(), bitmap.place_counted("A"), 40, 60);
  stroke.move(40, 60);
  draw_stroke_string(stroke.d(), host_text(stroke.place_counted("A")), 1);
  EXPECT_NE(bitmap.rows(), stroke.rows());
  // 0x85 at scale 1 goes to the bitmap font, which draws nothing for code 5.
  Scene control;
  control.stroke(control.place_counted(std::vector<uint8_t>{0x85}), 40, 60, 1);
  EXPECT_TRUE(control.lit_box().empty());
}

TEST_F(StrokeText, MarkerSelectsTheAlternateForOneCharacter) {
  scene.move(7, 7);
  scene.marker();
  EXPECT_TRUE(scene.pending());
  EXPECT_TRUE(scene.lit_box().empty());
  EXPECT_EQ(scene.current(), std::make_pair(7, 7));  // x and y are ignored

  const FarPtr triangle = scene.place_counted(std::vector<uint8_t>{0x00});
  scene.stroke(triangle, 100, 100, 1);  // a lone control character: stroke font
  EXPECT_EQ(scene.lit_box(90, 80, 190, 110), box(100, 94, 112, 100));  // 12 wide, 6 high
  EXPECT_FALSE(scene.pending());
  scene.stroke(triangle, 200, 100, 1);
  EXPECT_EQ(scene.lit_box(190, 80, 290, 110), box(200, 97, 208, 100));  // the normal one
}

TEST_F(StrokeText, BitmapFallbackUsesUpTheMarker) {
  scene.marker();
  scene.stroke("AB", 100, 50, 1);
  EXPECT_FALSE(scene.pending());
  scene.stroke(scene.place_counted(std::vector<uint8_t>{0x00}), 100, 100, 1);
  EXPECT_EQ(scene.lit_box(90, 80, 190, 110), box(100, 97, 108, 100));
}

TEST_F(StrokeText, MarkerIsUsedUpByTheFirstCharacterWhateverItsCode) {
  scene.marker();
  scene.stroke(scene.place_counted(std::vector<uint8_t>{'A', 0x00}), 100, 100, 3);
  EXPECT_FALSE(scene.pending());
  EXPECT_EQ(scene.lit_box(120, 60, 200, 110), box(124, 91, 148, 100));  // normal, 24 wide

  // Codes from 0x20 have no alternate; 0x1B..0x1F have the space, and the
  // figures of 0x16..0x1A advance like letters: the A after them is at 116.
  for (uint8_t first : {0x20, 0x1F, 0x1B, 0x16, 0x1A}) {
    Scene s;
    s.marker();
    s.stroke(s.place_counted(std::vector<uint8_t>{first, 'A'}), 100, 100, 2);
    EXPECT_EQ(s.picture(116, 86, 9, 1), "..#####..\n") << "after " << int(first);
    EXPECT_EQ(s.lit_box(109, 80, 639, 110), box(116, 86, 124, 100)) << "after " << int(first);
    EXPECT_EQ(s.lit_box(100, 80, 108, 110).empty(), first >= 0x1B) << "after " << int(first);
  }
}

TEST_F(StrokeText, RelativeSlotTakesTheMarkerAsAnEmptyText) {
  for (int scale : {1, 2}) {
    Scene s;
    s.marker();
    s.move(50, 60);
    s.stroke_rel(s.place(kMarker), 5, -7, scale);
    EXPECT_EQ(s.current(), std::make_pair(55, 53)) << "scale " << scale;
    EXPECT_FALSE(s.pending()) << "scale " << scale;
    EXPECT_TRUE(s.lit_box().empty()) << "scale " << scale;
  }
}

// The marker is a whole text: its two bytes inside a longer text are
// characters, and a second marker does not stack up.
TEST_F(StrokeText, MarkerBytesInsideATextAreCharacters) {
  scene.stroke(scene.place(std::vector<uint8_t>{3, 'A', 0x00, 0xFF}), 100, 100, 2);
  EXPECT_FALSE(scene.pending());
  // A; the normal triangle at 116, 16 wide, which ends back at its start;
  // then 0x7F with its bar from there.
  EXPECT_EQ(scene.lit_box(), box(100, 84, 132, 100));
  EXPECT_EQ(scene.lit_box(100, 84, 639, 84), box(116, 84, 132, 84));
  EXPECT_EQ(scene.lit_box(125, 85, 639, 100).x1, 132);  // only the triangle reaches past 124

  Scene twice;
  twice.marker();
  twice.marker();
  twice.stroke(twice.place_counted(std::vector<uint8_t>{0x00, 0x00}), 100, 100, 2);
  // The alternate (24 wide) from 100, then the normal one (16 wide) from 100
  // again: its slope passes (108, 97), inside the alternate.
  EXPECT_EQ(twice.lit_box(), box(100, 88, 124, 100));
  EXPECT_TRUE(twice.pixel(108, 97));
}

// A marker stays pending until the next stroke text, whatever comes between
// that is not stroke text.
TEST_F(StrokeText, PendingMarkerOutlivesBitmapText) {
  scene.marker();
  draw_counted_text(scene.d(), scene.place_counted("XY"), 10, 20);
  EXPECT_TRUE(scene.pending());
  scene.stroke(scene.place_counted(std::vector<uint8_t>{0x00}), 100, 100, 1);
  EXPECT_EQ(scene.lit_box(90, 80, 190, 110), box(100, 94, 112, 100));
}

// Through the TextBuffer the marker is an empty text whose buffer still
// holds 0xFF from an earlier copy.
TEST_F(StrokeText, MarkerThroughTheTextBuffer) {
  scene.stroke_text(10, "\xFF", 400, 100, 2);  // 0x7F with a bar
  EXPECT_FALSE(scene.pending());
  scene.stroke_text(10, "", 300, 200, 2);
  EXPECT_TRUE(scene.pending());
  EXPECT_EQ(scene.current(), std::make_pair(300, 200));
  scene.stroke(scene.place_counted(std::vector<uint8_t>{0x00}), 100, 100, 1);
  EXPECT_EQ(scene.lit_box(90, 80, 190, 110), box(100, 94, 112, 100));
}

// Steps are scaled in 16 bits; at scales where that wraps, the strokes are
// other lines, clipped like any line. Long texts at such scales run far off
// the window: the call still ends, nothing lands outside the screen, and the
// current point comes back.
TEST(StrokeTextExtremes, HugeScalesAndLongTextsStayBounded) {
  std::vector<uint8_t> text(255);
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<uint8_t>(0x80 | (0x21 + i % 90));
  for (int scale : {32767, -32768, 16384, -1000, 100, 8, -8}) {
    Scene s;
    s.stroke(s.place_counted(text), 320, 175, scale);
    EXPECT_EQ(s.current(), std::make_pair(320, 175)) << "scale " << scale;
    EXPECT_FALSE(s.pending()) << "scale " << scale;
    EXPECT_TRUE(s.spare_memory_untouched()) << "scale " << scale;
  }
}

// The same text walked step by step through the line and move slots, as the
// stroke text is defined: a bar and the glyph's steps per character, every
// step scaled in 16 bits, the current point put back at the end.
// `alternate` draws the first character with its alternate glyph, as after
// the marker.
void stroke_by_steps(Scene& s, const std::vector<uint8_t>& text, int x, int y, int scale,
                     bool alternate = false) {
  const int16_t m = static_cast<int16_t>(scale < 0 ? -scale : scale);
  const auto times = [m](int v) { return static_cast<int16_t>(v * m); };
  int16_t ax = 0;
  int16_t ay = 0;
  s.move(x, y);
  if (scale < 0) {
    ax = times(-8);
    ay = times(10);
    s.call(Slot::move_rel, {-ax, -ay});
  }
  for (const uint8_t ch : text) {
    s.call(Slot::move_rel, {ax, ay});
    if ((ch & 0x80) != 0) {
      const std::pair<int, int> q = s.current();
      s.call(Slot::move_rel, {0, times(-8)});
      s.call(Slot::line_rel, {times(8), 0});
      s.move(q.first, q.second);
    }
    uint16_t entry = ch & 0x7F;
    if (alternate && entry < stroke_alternate_codes) entry += stroke_alternate_base;
    alternate = false;
    for (const uint8_t* p = stroke_glyph(entry); !is_glyph_end(p[0], p[1]); p += 2) {
      const StrokeStep st = decode_stroke_step(p[0], p[1]);
      s.call(st.pen_down ? Slot::line_rel : Slot::move_rel, {times(st.dx), times(st.dy)});
    }
  }
  s.move(x, y);
}

// Strokes wholly inside the window take a shorter way to the screen than
// line_rel's clipping and mapping; every stroke must still make exactly the
// accesses line_rel makes. The cases put strokes across the window's edges,
// windows and origins that map off the screen, an origin whose mapping
// stops at 32767 inside the window (and one that just misses the stop),
// stacked text, zero-length steps (16384 times an even step wraps to 0), an
// empty window and a zoomed one.
struct PathCase {
  int xmin, ymin, xmax, ymax, origin_x, origin_y, zoom, x, y, scale;
};

void expect_accesses_of_line_rel(const PathCase& c, const std::vector<uint8_t>& text,
                                 bool alternate = false) {
  Scene fast;
  Scene steps;
  for (Scene* s : {&fast, &steps}) {
    s->window(c.xmin, c.ymin, c.xmax, c.ymax);
    s->origin(c.origin_x, c.origin_y);
    s->zoom(c.zoom);
  }
  if (alternate) fast.marker();
  fast.start_trace();
  steps.start_trace();
  fast.stroke(fast.place_counted(text), c.x, c.y, c.scale);
  stroke_by_steps(steps, text, c.x, c.y, c.scale, alternate);
  EXPECT_EQ(fast.trace_lines(), steps.trace_lines()) << "at " << c.x << ", " << c.y;
  EXPECT_EQ(fast.current(), steps.current()) << "at " << c.x << ", " << c.y;
}

TEST(StrokeTextPaths, EveryStrokeMakesTheAccessesOfLineRel) {
  const PathCase cases[] = {
      {0, 0, 639, 349, 0, 0, 1, 560, 20, 3},
      {100, 50, 300, 200, 20, 30, 1, 90, 70, 4},
      {100, 50, 300, 200, -150, 200, 1, 250, 210, 5},
      {0, 0, 639, 349, 0, 0, 1, 300, 280, -3},
      {-32768, -32768, 32767, 32767, -32000, -32000, 1, -300, 32300, 8100},
      {-32768, -32768, 32767, 32767, -32768, -32768, 1, 300, 200, 8100},
      {-32768, -32768, 32767, 32767, -32768, -32768, 1, -32000, 10000, 5000},
      {0, 0, 639, 349, 0, 0, 1, 100, 100, -32768},
      {0, 0, 639, 349, 0, 0, 1, 320, 175, 16384},
      {0, 0, 639, 349, 0, 0, 1, 320, 175, -16384},
      {300, 0, 299, 349, 0, 0, 1, 280, 100, 2},
      {300, 0, 299, 349, -32768, 0, 1, -32368, 100, 2},
      {0, 0, 639, 349, 0, 0, 2, 100, 100, 3},
  };
  const std::vector<uint8_t> text = {'A', 'x', '\\', 'W', 'e', '#', 0x80 | 'Z', 0x0F, 0x11, '_'};
  for (const PathCase& c : cases)
    expect_accesses_of_line_rel(c, text);
}

// Characters placed one unit apart across each edge of a window smaller
// than the screen: printable glyphs, symbols that reach further right, a
// descender, a bar, and an alternate glyph that reaches a unit higher.
TEST(StrokeTextPaths, CharactersAcrossTheWindowsEdges) {
  const std::vector<uint8_t> text = {0x11, 'g', 0x80 | 'T', 0x0F};
  PathCase c{100, 50, 300, 200, 20, 30, 1, 0, 0, 3};
  for (c.x = 220, c.y = 120; c.x <= 300; ++c.x)
    expect_accesses_of_line_rel(c, text);
  for (c.x = 94, c.y = 120; c.x <= 101; ++c.x)
    expect_accesses_of_line_rel(c, text);
  for (c.x = 150, c.y = 60; c.y <= 80; ++c.y) {
    expect_accesses_of_line_rel(c, text);
    expect_accesses_of_line_rel(c, {0x01}, true);
  }
  for (c.x = 150, c.y = 185; c.y <= 200; ++c.y)
    expect_accesses_of_line_rel(c, text);
}

}  // namespace
}  // namespace egadrv
