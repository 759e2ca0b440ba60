#include "driver/raster/adapter_setup.h"

#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"

namespace egadrv {

// The set-ups only the cold operations make (rectangles cleared or
// inverted, saved areas, the cursor, captures) stay out of line: each copy
// in line costs more bytes than a call.

// Out of line too: its callers together are smaller calling it than each
// with its own copy.
[[gnu::noinline]] void apply_draw_mode(Raster& r) {
  send_draw_mode(r.pc, r.raster);
}

void select_xor(Raster& r) {
  r.pc.gc_write(gc_function_select, raster_op_xor);
}

[[gnu::noinline]] void reset_write_mode(Raster& r) {
  r.pc.gc_write(gc_mode, mode_write_0);
  r.pc.gc_write(gc_function_select, raster_op_or);
}

[[gnu::noinline]] void select_latch_copy(Raster& r) {
  r.pc.gc_write(gc_mode, mode_write_1);
  r.pc.seq_write(seq_map_mask, draw_planes);
}

void latch_copy_to_save(Raster& r, uint16_t screen, uint16_t width, uint16_t rows, uint16_t save) {
  for (uint16_t row = 0; row < rows;
       ++row, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t from = screen;
    for (uint16_t i = 0; i < width; ++i)
      r.pc.vram_write(save++, r.pc.vram_read(from++));
  }
}

void latch_copy_from_save(Raster& r, uint16_t screen, uint16_t width, uint16_t rows,
                          uint16_t save) {
  for (uint16_t row = 0; row < rows;
       ++row, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t to = screen;
    for (uint16_t i = 0; i < width; ++i)
      r.pc.vram_write(to++, r.pc.vram_read(save++));
  }
}

void enable_draw_planes(Raster& r) {
  r.pc.seq_write(seq_map_mask, draw_planes);
}

[[gnu::noinline]] void select_clear_mode(Raster& r) {
  r.pc.gc_write(gc_mode, mode_write_0);
  r.pc.gc_write(gc_function_select, function_and);
  r.pc.seq_write(seq_map_mask, map_mask_planes);
}

// Storing the byte is all these do: the next drawing applies it.
void set_xor_mode(Raster& r) {
  r.raster.raster_op = raster_op_xor;
}
void set_or_mode(Raster& r) {
  r.raster.raster_op = raster_op_or;
}

}  // namespace egadrv
