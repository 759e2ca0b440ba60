#pragma once

#include <stdint.h>

#include "driver/interface/counted_text.h"
#include "driver/platform/far_ptr.h"
#include "driver/text/text_state.h"

namespace egadrv {

class Pc;
struct Drawing;
struct Driver;
struct Raster;

inline constexpr CountedText buffer_text(const TextBuffer& buffer) {
  return CountedText{FarPtr{0, 0}, buffer.bytes};
}
// Byte `index` of the text (0 = the count). Host offsets wrap within the
// text's segment.
uint8_t text_byte(Pc& pc, CountedText text, uint8_t index);

// Fills the TextBuffer (d.text.buffer) from zero-terminated host text,
// taking at most limit + 1 bytes and never more than 255.
// The whole Driver: the PC and the buffer as two arguments cost image bytes at every call.
void copy_host_text(Driver& d, int16_t limit, FarPtr text);

// The text slots: the current point is set or moved first, at every zoom.
void draw_text(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y);
void draw_text_rel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy);
void draw_counted_text(Driver& d, FarPtr text, int16_t x, int16_t y);
void draw_counted_text_rel(Driver& d, FarPtr text, int16_t dx, int16_t dy);
// The same for a text wherever it lies: the stroke text hands over the
// TextBuffer as buffer_text(d.text.buffer).
void draw_counted_text(Drawing& d, CountedText text, int16_t x, int16_t y);
void draw_counted_text_rel(Drawing& d, CountedText text, int16_t dx, int16_t dy);

// Draws a CountedString at zoom 1 with its first reference point at the
// world point (x, y), clipped by whole characters; the current point is left
// alone.
void draw_string(Drawing& d, CountedText text, int16_t x, int16_t y);

// Draws one character byte (bit 7: a bar over it) with its reference point,
// the cell's left column and bottom row, at device pixel (dev_x, dev_y).
void draw_char(Raster& r, uint8_t ch, int16_t dev_x, int16_t dev_y);

// Writes the adapter description and the version text on scan lines 21..28
// from column 0, in device coordinates.
void show_banner(Raster& r);

}  // namespace egadrv
