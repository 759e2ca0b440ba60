#pragma once

#include <stdint.h>

#include "ega/registers.h"

namespace egadrv {

struct Raster;

// The planes the driver draws into: the picture shows plane p or 2 + p.
inline constexpr uint8_t draw_planes = map_mask_plane(0) | map_mask_plane(1);  // 0x03

// The adapter set-ups, each writing its registers in the order given.
void apply_draw_mode(Raster& r);     // Map Mask := plane_mask; function := raster_op
void select_xor(Raster& r);          // function := XOR
void reset_write_mode(Raster& r);    // mode := 0 (write mode 0); function := OR
void select_latch_copy(Raster& r);   // mode := 1 (write mode 1); Map Mask := 3
void enable_draw_planes(Raster& r);  // Map Mask := 3
void select_clear_mode(Raster& r);   // mode := 0; function := AND; Map Mask := 0x0F

// Copies through the latches, after select_latch_copy: `rows` scan lines of
// `width` bytes, 80 bytes apart from `screen` on, to or from the save region
// at `save`, where they lie one after another with no gaps. Each byte is read
// (loading the latches) and then written in write mode 1, so the value
// written does not matter; bytes go in order, line after line.
void latch_copy_to_save(Raster& r, uint16_t screen, uint16_t width, uint16_t rows, uint16_t save);
void latch_copy_from_save(Raster& r, uint16_t screen, uint16_t width, uint16_t rows, uint16_t save);

// The raster operation for drawing in the current colour.
void set_xor_mode(Raster& r);
void set_or_mode(Raster& r);

}  // namespace egadrv
