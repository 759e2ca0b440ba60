#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Drawing;

// Colour byte of each colour index, and the plane mask of each colour byte.
inline constexpr uint8_t color_byte_table[16] = {0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                                                 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
inline constexpr uint8_t plane_mask_table[16] = {0x00, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03,
                                                 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03};

// Writes 639 and 349, the screen's last column and row, through the two pointers.
void get_screen_limits(Drawing& d, FarPtr max_x_out, FarPtr max_y_out);
uint8_t get_color(Drawing& d);  // the colour byte
// An index above 15 is refused and changes nothing.
void set_color(Drawing& d, uint8_t index);
uint16_t get_zoom(Drawing& d);
void set_zoom(Drawing& d, uint16_t divisor);
void set_clip_window(Drawing& d, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax);
void set_origin(Drawing& d, int16_t x, int16_t y);
void move_to(Drawing& d, int16_t x, int16_t y);
void move_rel(Drawing& d, int16_t dx, int16_t dy);
void save_state(Drawing& d);
void restore_state(Drawing& d);

}  // namespace egadrv
