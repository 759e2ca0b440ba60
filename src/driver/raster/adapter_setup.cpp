#include "driver/raster/adapter_setup.h"

#include "driver/driver.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"

namespace egadrv {

void apply_draw_mode(Driver& d) {
  send_draw_mode(d.pc, d.raster);
}

void select_xor(Driver& d) {
  d.pc.gc_write(gc_function_select, raster_op_xor);
}

void reset_write_mode(Driver& d) {
  d.pc.gc_write(gc_mode, mode_write_0);
  d.pc.gc_write(gc_function_select, raster_op_or);
}

void select_latch_copy(Driver& d) {
  d.pc.gc_write(gc_mode, mode_write_1);
  d.pc.seq_write(seq_map_mask, draw_planes);
}

void latch_copy_to_save(Driver& d, uint16_t screen, uint16_t width, uint16_t rows, uint16_t save) {
  for (uint16_t r = 0; r < rows; ++r, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t from = screen;
    for (uint16_t i = 0; i < width; ++i)
      d.pc.vram_write(save++, d.pc.vram_read(from++));
  }
}

void latch_copy_from_save(Driver& d, uint16_t screen, uint16_t width, uint16_t rows,
                          uint16_t save) {
  for (uint16_t r = 0; r < rows; ++r, screen = static_cast<uint16_t>(screen + bytes_per_row)) {
    uint16_t to = screen;
    for (uint16_t i = 0; i < width; ++i)
      d.pc.vram_write(to++, d.pc.vram_read(save++));
  }
}

void enable_draw_planes(Driver& d) {
  d.pc.seq_write(seq_map_mask, draw_planes);
}

void select_clear_mode(Driver& d) {
  d.pc.gc_write(gc_mode, mode_write_0);
  d.pc.gc_write(gc_function_select, function_and);
  d.pc.seq_write(seq_map_mask, map_mask_planes);
}

// Storing the byte is all these do: the next drawing applies it.
void set_xor_mode(Driver& d) {
  d.raster.raster_op = raster_op_xor;
}
void set_or_mode(Driver& d) {
  d.raster.raster_op = raster_op_or;
}

}  // namespace egadrv
