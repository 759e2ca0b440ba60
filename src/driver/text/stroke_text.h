#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"
#include "driver/text/bitmap_text.h"

namespace egadrv {

class Pc;
struct Drawing;
struct Driver;

// The alternate-glyph marker: a CountedString of count 0 whose next byte
// is 0xFF.
inline constexpr uint8_t alt_glyph_marker_byte = 0xFF;
bool is_alt_glyph_marker(Pc& pc, CountedText text);

// Text at scale 1 and zoom 1 goes to the bitmap font, unless it is a single
// character of 0x20 or less (unsigned, so a byte with bit 7 set counts as
// above).
bool uses_bitmap_font(Drawing& d, CountedText text, int16_t scale);

// Draws a CountedString from the current point with the stroke font, every
// step multiplied by |scale|; scale < 0 stacks the characters downward. The
// current point ends where it started and alt_glyph_pending is cleared.
// The whole Driver: the Drawing and the TextState as two arguments cost image bytes at every call.
void draw_stroke_string(Driver& d, CountedText text, int16_t scale);

// The stroke-text slots: zero-terminated host text goes through the
// TextBuffer; a CountedString is read where it lies.
void draw_stroke_text(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y, int16_t scale);
void draw_stroke_text_rel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy,
                          int16_t scale);
void draw_counted_stroke_text(Driver& d, CountedText text, int16_t x, int16_t y, int16_t scale);
void draw_counted_stroke_text_rel(Driver& d, CountedText text, int16_t dx, int16_t dy,
                                  int16_t scale);

}  // namespace egadrv
