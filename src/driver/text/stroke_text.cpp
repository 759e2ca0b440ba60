#include "driver/text/stroke_text.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/raster/raster_line.h"
#include "driver/state/clipped_line.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/bitmap_text.h"
#include "driver/text/stroke_font.h"

namespace egadrv {
namespace {

// Stacked characters (scale < 0) lie 10 units apart.
constexpr int16_t stack_pitch = 10;

// At zoom 1 a window point maps to its offset from the window's minimum
// plus the origin, stopped at 32767. When the window's far edges plus the
// origin stay within 32767, that stop is met nowhere in the window, and the
// point plus `shift` (the origin less the window's minimum) in 16 bits is
// the device point of every window point.
bool maps_directly(int16_t lo, int16_t hi, int16_t origin) {
  return lo <= hi && sub16u(hi, lo) <= sub16u(32767, origin);
}

// A character whose whole reach lies in the window is drawn in device
// pixels: its current point is shifted onto the screen's grid while it is
// drawn, and each stroke goes straight to the raster line, since the
// clipper would leave it whole. With s > 0 every point the pen passes
// through lies in the reach scaled by s, so in the window; the 16-bit sums
// of the 16-bit products differ from the exact sums by multiples of 65536
// only, so for points in the window they are exact, wrapped products or
// not. (s is 0x8000, negative, for scale -32768.)
struct StrokePen {
  bool direct;  // the string's mapping and scale allow device characters
  int16_t shift_x, shift_y;
  int16_t s;
};

StrokePen stroke_pen(const DrawState& s, int16_t scale) {
  const bool direct = s.zoom == 1 && scale > 0 &&
                      maps_directly(s.clip_xmin, s.clip_xmax, s.origin_x) &&
                      maps_directly(s.clip_ymin, s.clip_ymax, s.origin_y);
  return StrokePen{direct, sub16(s.origin_x, s.clip_xmin), sub16(s.origin_y, s.clip_ymin), scale};
}

// Whether the reach of a character from the current point lies in the
// window, in 32 bits.
bool reach_in_window(const DrawState& s, int16_t reach, int16_t scale) {
  const int32_t x = s.current_x;
  const int32_t y = s.current_y;
  return x >= s.clip_xmin && x + int32_t{reach} * scale <= s.clip_xmax &&
         y - int32_t{stroke_reach_up} * scale >= s.clip_ymin &&
         y + int32_t{stroke_reach_down} * scale <= s.clip_ymax;
}

// Every step is scaled in 16 bits: at scales where a product leaves the
// 16-bit range it wraps, and the stroke becomes some other line that the
// clipper of line_rel deals with like any line. The work stays bounded by
// the glyph's steps, and pen-up steps only move the current point.
void draw_glyph(Drawing& d, uint16_t entry, int16_t s) {
  const uint8_t* step = stroke_glyph(entry);
  for (; !is_glyph_end(step[0], step[1]); step += 2) {
    const StrokeStep st = decode_stroke_step(step[0], step[1]);
    const int16_t sx = mul16(st.dx, s);
    const int16_t sy = mul16(st.dy, s);
    if (st.pen_down) {
      line_rel(d, sx, sy);
    } else {
      move_rel(d, sx, sy);
    }
  }
}

// The same steps in device pixels from the shifted current point, for a
// character whose reach lies in the window: each pen-down step goes to the
// raster line with its ends in the step's own order, as line_rel hands them
// over (line_rel puts horizontal and vertical ends in order, which the
// raster line does by itself, and a step of no length draws its one point
// as a row of one pixel either way). The current point ends where the
// steps leave it.
void draw_device_glyph(Drawing& d, const StrokePen& pen, uint16_t entry) {
  int16_t x = add16(d.draw.current_x, pen.shift_x);
  int16_t y = add16(d.draw.current_y, pen.shift_y);
  for (const uint8_t* step = stroke_glyph(entry);; step += 2) {
    const uint16_t w = stroke_step_word(step);
    if (w == 0) break;
    const StrokeStep st = decode_stroke_word(w);
    const int16_t x2 = add16(x, mul16(st.dx, pen.s));
    const int16_t y2 = add16(y, mul16(st.dy, pen.s));
    if (st.pen_down) raster_line(d, x, y, x2, y2);
    x = x2;
    y = y2;
  }
  move_to(d, sub16(x, pen.shift_x), sub16(y, pen.shift_y));
}

// One character from its start point Q, the current point.
void draw_stroke_char(Drawing& d, TextState& text, const StrokePen& pen, uint8_t ch) {
  if ((ch & 0x80) != 0) {
    const int16_t qx = d.draw.current_x;
    const int16_t qy = d.draw.current_y;
    move_rel(d, 0, mul16(neg16(stroke_bar_rise), pen.s));
    line_rel(d, mul16(stroke_bar_length, pen.s), 0);
    move_to(d, qx, qy);
  }
  const uint8_t code = static_cast<uint8_t>(ch & 0x7F);
  uint16_t entry = code;
  if (text.alt_glyph_pending != 0) {
    text.alt_glyph_pending = 0;
    if (code < stroke_alternate_codes) entry = static_cast<uint16_t>(stroke_alternate_base + code);
  }
  const int16_t reach = is_printable_entry(entry) ? stroke_printable_reach : stroke_symbol_reach;
  if (pen.direct && reach_in_window(d.draw, reach, pen.s))
    draw_device_glyph(d, pen, entry);
  else
    draw_glyph(d, entry, pen.s);
}

}  // namespace

// Only a whole text is the marker: its two bytes inside a longer text are
// characters (0x00, and 0x7F with a bar). A marker that no stroke text
// follows stays pending through any other slot until the next stroke text
// uses it up or clears it; a second marker before then changes nothing.
bool is_alt_glyph_marker(Pc& pc, CountedText text) {
  return text_byte(pc, text, 0) == 0 && text_byte(pc, text, 1) == alt_glyph_marker_byte;
}

bool uses_bitmap_font(Drawing& d, CountedText text, int16_t scale) {
  if (scale != 1 || d.draw.zoom != 1) return false;
  return !(text_byte(d.pc, text, 0) == 1 && text_byte(d.pc, text, 1) <= 0x20);
}

void draw_stroke_string(Driver& d, CountedText text, int16_t scale) {
  const int16_t x0 = d.draw.current_x;
  const int16_t y0 = d.draw.current_y;
  const uint8_t count = text_byte(d.pc, text, 0);
  if (count != 0 && scale != 0) {
    // scale -32768 gives s = 0x8000 in 16 bits, as its negation does.
    const int16_t s = scale < 0 ? neg16(scale) : scale;
    // The pre-move: with scale < 0 each character starts 10 units below the
    // previous one, the glyph's 8-unit advance taken back.
    int16_t ax = 0;
    int16_t ay = 0;
    if (scale < 0) {
      ax = mul16(-stroke_advance, s);
      ay = mul16(stack_pitch, s);
      move_rel(d, neg16(ax), neg16(ay));
    }
    const StrokePen pen = stroke_pen(d.draw, s);
    for (uint16_t i = 1; i <= count; ++i) {
      move_rel(d, ax, ay);
      draw_stroke_char(d, d.text, pen, text_byte(d.pc, text, static_cast<uint8_t>(i)));
    }
  }
  move_to(d, x0, y0);
  d.text.alt_glyph_pending = 0;
}

void draw_counted_stroke_text(Driver& d, CountedText text, int16_t x, int16_t y, int16_t scale) {
  if (is_alt_glyph_marker(d.pc, text)) {
    d.text.alt_glyph_pending = 1;
    return;
  }
  if (uses_bitmap_font(d, text, scale)) {
    draw_counted_text(d, text, x, y);
    d.text.alt_glyph_pending = 0;
    return;
  }
  move_to(d, x, y);
  draw_stroke_string(d, text, scale);
}

// Unlike the absolute form, no marker test: here the marker is the empty
// text it spells (count 0), so the current point moves by (dx, dy), nothing
// is drawn, and draw_stroke_string clears alt_glyph_pending. A host selects
// the alternate glyph through the absolute forms only.
void draw_counted_stroke_text_rel(Driver& d, CountedText text, int16_t dx, int16_t dy,
                                  int16_t scale) {
  if (uses_bitmap_font(d, text, scale)) {
    draw_counted_text_rel(d, text, dx, dy);
    d.text.alt_glyph_pending = 0;
    return;
  }
  move_rel(d, dx, dy);
  draw_stroke_string(d, text, scale);
}

void draw_stroke_text(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y, int16_t scale) {
  move_to(d, x, y);
  copy_host_text(d, limit, text);
  draw_counted_stroke_text(d, buffer_text(d.text.buffer), x, y, scale);
}

void draw_stroke_text_rel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy,
                          int16_t scale) {
  move_rel(d, dx, dy);
  copy_host_text(d, limit, text);
  draw_counted_stroke_text(d, buffer_text(d.text.buffer), d.draw.current_x, d.draw.current_y,
                           scale);
}

}  // namespace egadrv
