#include "driver/cursor/show_cursor.h"

#include "driver/cursor/arrow.h"
#include "driver/cursor/crosshair.h"
#include "driver/driver.h"
#include "driver/state/mapping.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

void show_crosshair(Drawing& d, CursorState& c, uint8_t visible, int16_t x, int16_t y) {
  if (c.cursor_drawn) {
    draw_crosshair(d, c.crosshair_x, c.crosshair_y, c.crosshair_size);
    c.cursor_drawn = 0;
  }
  if (visible == 0) return;
  c.crosshair_x = x;
  c.crosshair_y = y;
  draw_crosshair(d, x, y, c.crosshair_size);
  c.cursor_drawn = 1;
}

// The arrow's eight columns must lie on the screen, and so must its tip:
// a device position left of column 0 or above row 0 (only possible with a
// negative origin) shows no arrow, as one beyond the right edge does.
void show_arrow(Drawing& d, CursorState& c, uint8_t visible, int16_t x, int16_t y) {
  const DrawState& s = d.draw;
  if (c.cursor_drawn) {
    erase_arrow(d, c);
    c.cursor_drawn = 0;
  }
  if (visible == 0) return;
  if (x < s.clip_xmin || y < s.clip_ymin) return;
  const int32_t dx = int32_t{zoom_lookup(d, static_cast<uint16_t>(x - s.clip_xmin))} + s.origin_x;
  if (dx + 7 > max_x || dx < 0) return;
  const int32_t dy = int32_t{zoom_lookup(d, static_cast<uint16_t>(y - s.clip_ymin))} + s.origin_y;
  if (dy >= max_y || dy < 0) return;
  const int32_t rows = max_y - dy < arrow_height ? max_y - dy : arrow_height;
  draw_arrow(d, c, static_cast<uint8_t>(rows), static_cast<int16_t>(dx), static_cast<int16_t>(dy));
  c.cursor_drawn = 1;
}

}  // namespace

void show_cursor(Driver& d, uint8_t visible, int16_t x, int16_t y) {
  if (d.cursor.cursor_style != 0)
    show_crosshair(d, d.cursor, visible, x, y);
  else
    show_arrow(d, d.cursor, visible, x, y);
}

void set_cursor_style(Driver& d, uint8_t style, int16_t size) {
  show_cursor(d, 0, 0, 0);
  d.cursor.cursor_style = style;
  d.cursor.crosshair_size = size;
}

}  // namespace egadrv
