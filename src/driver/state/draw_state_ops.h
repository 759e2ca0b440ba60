#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// Colour byte of each colour index, and the plane mask of each colour byte.
inline constexpr uint8_t color_byte_table[16] = {0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                                                 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
inline constexpr uint8_t plane_mask_table[16] = {0x00, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03,
                                                 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03};

void set_color(Driver& d, uint16_t index);
void set_zoom(Driver& d, uint16_t divisor);
void set_clip_window(Driver& d, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax);
void set_origin(Driver& d, int16_t x, int16_t y);
void move_to(Driver& d, int16_t x, int16_t y);
void move_rel(Driver& d, int16_t dx, int16_t dy);
void save_state(Driver& d);
void restore_state(Driver& d);

}  // namespace egadrv
