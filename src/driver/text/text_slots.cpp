/*
 * Draws bitmap-font text at a point: the relative forms add their offset to the current point and
 * call the absolute ones, which move there before draw_string runs.
 */
#include "driver/driver.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/bitmap_text.h"

namespace egadrv {

void draw_text(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y) {
  move_to(d, x, y);
  // At any other zoom the current point has already moved, but the text is neither copied nor
  // drawn.
  if (d.draw.zoom != 1) return;
  copy_host_text(d, limit, text);
  draw_string(d, buffer_text(d.text.buffer), x, y);
}

void draw_text_rel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy) {
  // From current_x 100, a dx of -30 starts the text at 70.
  draw_text(d, limit, text, static_cast<int16_t>(d.draw.current_x + dx),
            static_cast<int16_t>(d.draw.current_y + dy));
}

void draw_counted_text(Drawing& d, CountedText text, int16_t x, int16_t y) {
  move_to(d, x, y);
  draw_string(d, text, x, y);
}

void draw_counted_text_rel(Drawing& d, CountedText text, int16_t dx, int16_t dy) {
  draw_counted_text(d, text, static_cast<int16_t>(d.draw.current_x + dx),
                    static_cast<int16_t>(d.draw.current_y + dy));
}

void draw_counted_text(Driver& d, FarPtr text, int16_t x, int16_t y) {
  // Counted text skips copy_host_text, so no limit is taken.
  draw_counted_text(d, host_text(text), x, y);
}

void draw_counted_text_rel(Driver& d, FarPtr text, int16_t dx, int16_t dy) {
  draw_counted_text_rel(d, host_text(text), dx, dy);
}

}  // namespace egadrv
