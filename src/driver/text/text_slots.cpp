#include "driver/driver.h"
#include "driver/interface/slots.h"
#include "driver/state/draw_state_ops.h"
#include "driver/text/bitmap_text.h"

namespace egadrv {

void draw_text(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y) {
  move_to(d, x, y);
  if (d.draw.zoom != 1) return;
  copy_host_text(d, limit, text);
  draw_string(d, buffer_text(d.text.buffer), x, y);
}

void draw_text_rel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy) {
  draw_text(d, limit, text, static_cast<int16_t>(d.draw.current_x + dx),
            static_cast<int16_t>(d.draw.current_y + dy));
}

void draw_counted_text(Driver& d, CountedText text, int16_t x, int16_t y) {
  move_to(d, x, y);
  draw_string(d, text, x, y);
}

void draw_counted_text_rel(Driver& d, CountedText text, int16_t dx, int16_t dy) {
  draw_counted_text(d, text, static_cast<int16_t>(d.draw.current_x + dx),
                    static_cast<int16_t>(d.draw.current_y + dy));
}

void draw_counted_text(Driver& d, FarPtr text, int16_t x, int16_t y) {
  draw_counted_text(d, host_text(text), x, y);
}

void draw_counted_text_rel(Driver& d, FarPtr text, int16_t dx, int16_t dy) {
  draw_counted_text_rel(d, host_text(text), dx, dy);
}

SlotReturn slot_show_banner(Driver& d, const SlotArgs&) {
  show_banner(d);
  return 0;
}

SlotReturn slot_draw_text(Driver& d, const SlotArgs& a) {
  draw_text(d, a.sword(0), a.far(1), a.sword(2), a.sword(3));
  return 0;
}

SlotReturn slot_draw_text_rel(Driver& d, const SlotArgs& a) {
  draw_text_rel(d, a.sword(0), a.far(1), a.sword(2), a.sword(3));
  return 0;
}

SlotReturn slot_draw_counted_text(Driver& d, const SlotArgs& a) {
  draw_counted_text(d, a.far(0), a.sword(1), a.sword(2));
  return 0;
}

SlotReturn slot_draw_counted_text_rel(Driver& d, const SlotArgs& a) {
  draw_counted_text_rel(d, a.far(0), a.sword(1), a.sword(2));
  return 0;
}

}  // namespace egadrv
