#include "driver/state/draw_state_ops.h"

#include "driver/base/word.h"
#include "driver/state/drawing.h"
#include "driver/state/zoom_table.h"
#include "ega/screen.h"

namespace egadrv {

void get_screen_limits(Drawing& d, FarPtr max_x_out, FarPtr max_y_out) {
  d.pc.poke16(max_x_out.segment, max_x_out.offset, static_cast<uint16_t>(max_x));
  d.pc.poke16(max_y_out.segment, max_y_out.offset, static_cast<uint16_t>(max_y));
}

uint8_t get_color(Drawing& d) {
  return d.draw.color;
}

// The tables hold two values each: index 0 and every other index.
constexpr bool tables_are_two_valued() {
  for (uint8_t i = 1; i < 16; ++i)
    if (color_byte_table[i] != color_byte_table[1] || plane_mask_table[i] != plane_mask_table[1])
      return false;
  return plane_mask_table[color_byte_table[0]] == plane_mask_table[0] &&
         plane_mask_table[color_byte_table[1]] == plane_mask_table[1];
}
static_assert(tables_are_two_valued(), "set_color tells index 0 from the others");

// The two tables' values without the tables' 32 bytes; out of line, as
// its copy in the slot costs more than the call.
[[gnu::noinline]] void set_color(Drawing& d, uint8_t index) {
  if (index > 15) return;
  const bool lit = index != 0;
  d.draw.color = lit ? color_byte_table[1] : color_byte_table[0];
  d.raster.plane_mask = lit ? plane_mask_table[1] : plane_mask_table[0];
}

// A divisor is taken only when the table can map it: 0, divisors above
// 32767 (no run fits), any divisor while there is no table, and one whose
// runs would not fit in the table's block are refused, and the drawing state
// stays as it was. The host sizes the table for its largest divisor when it
// acquires the buffers, so a refusal means the host asked for more.
uint16_t get_zoom(Drawing& d) {
  return d.draw.zoom;
}

void set_zoom(Drawing& d, uint16_t divisor) {
  DrawState& s = d.draw;
  if (divisor == 1) {
    s.zoom = 1;
    return;
  }
  if (divisor == 0 || divisor > zoom_built_max) return;
  if (divisor == s.table_zoom) {
    s.zoom = divisor;
    return;
  }
  if (!build_zoom_table(d, divisor)) return;
  s.table_zoom = divisor;
  s.zoom = divisor;
}

void set_clip_window(Drawing& d, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax) {
  d.draw.clip_xmin = xmin;
  d.draw.clip_ymin = ymin;
  d.draw.clip_xmax = xmax;
  d.draw.clip_ymax = ymax;
}

void set_origin(Drawing& d, int16_t x, int16_t y) {
  d.draw.origin_x = x;
  d.draw.origin_y = y;
}

void move_to(Drawing& d, int16_t x, int16_t y) {
  d.draw.current_x = x;
  d.draw.current_y = y;
}

void move_rel(Drawing& d, int16_t dx, int16_t dy) {
  d.draw.current_x = add16(d.draw.current_x, dx);
  d.draw.current_y = add16(d.draw.current_y, dy);
}

void save_state(Drawing& d) {
  copy_settings(d.draw.saved, d.draw);
}

// The saved divisor comes back without a rebuild (table_zoom is not a
// setting): until the host sets it again, mapping goes on using the table as
// it was last built. The colour goes through set_color, which maps it and
// sets the plane mask.
void restore_state(Drawing& d) {
  DrawState& s = d.draw;
  copy_settings(s, s.saved);
  set_color(d, s.color);
}

}  // namespace egadrv
