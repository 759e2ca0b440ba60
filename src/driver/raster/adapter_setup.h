#pragma once

#include <stdint.h>

namespace egadrv {

struct Driver;

// Register indices the driver programs.
inline constexpr uint8_t seq_map_mask = 2;
inline constexpr uint8_t gc_function_select = 3;
inline constexpr uint8_t gc_read_map_select = 4;
inline constexpr uint8_t gc_mode = 5;

inline constexpr uint8_t function_and = 0x08;

// The adapter set-ups, each writing its registers in the order given.
void apply_draw_mode(Driver& d);     // Map Mask := plane_mask; function := raster_op
void select_xor(Driver& d);          // function := XOR
void reset_write_mode(Driver& d);    // mode := 0 (write mode 0); function := OR
void select_latch_copy(Driver& d);   // mode := 1 (write mode 1); Map Mask := 3
void enable_draw_planes(Driver& d);  // Map Mask := 3
void select_clear_mode(Driver& d);   // mode := 0; function := AND; Map Mask := 0x0F

// The raster operation for drawing in the current colour.
void set_xor_mode(Driver& d);
void set_or_mode(Driver& d);

}  // namespace egadrv
