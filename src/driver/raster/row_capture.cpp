#include "driver/raster/row_capture.h"

#include "driver/raster/adapter_setup.h"
#include "driver/raster/frame_buffer.h"
#include "driver/raster/raster.h"

namespace egadrv {
namespace {

void write_info(Raster& r, FarPtr info, const RowCaptureInfo& record) {
  r.pc.poke16(info.segment, info.offset, record.offset);
  r.pc.poke16(info.segment, far_add(info, 2).offset, record.segment);
  r.pc.poke16(info.segment, far_add(info, 4).offset, record.bytes_per_row);
}

// A captured byte is set where either plane the driver draws a byte's
// pixels into holds them: plane 2 + p, then plane p, p the offset's parity.
// Lines start at even offsets, so the bytes come in (even, odd) pairs.
void copy_lines(Raster& r, uint16_t screen, uint16_t bytes, FarPtr to) {
  for (uint16_t i = 0; i < bytes; i = static_cast<uint16_t>(i + 2)) {
    r.pc.gc_write(gc_read_map_select, 2);
    uint8_t even = r.pc.vram_read(screen);
    r.pc.gc_write(gc_read_map_select, 0);
    even = static_cast<uint8_t>(even | r.pc.vram_read(screen));
    ++screen;
    r.pc.gc_write(gc_read_map_select, 3);
    uint8_t odd = r.pc.vram_read(screen);
    r.pc.gc_write(gc_read_map_select, 1);
    odd = static_cast<uint8_t>(odd | r.pc.vram_read(screen));
    ++screen;
    r.pc.poke16(to.segment, far_add(to, i).offset, static_cast<uint16_t>(even | (odd << 8)));
  }
}

void zero_bytes(Raster& r, FarPtr buffer, uint16_t from, uint16_t to) {
  for (uint16_t i = from; i < to; i = static_cast<uint16_t>(i + 2))
    r.pc.poke16(buffer.segment, far_add(buffer, i).offset, 0);
}

}  // namespace

void capture_rows(Raster& r, const FarPtr& buffer, uint16_t first, uint16_t count, FarPtr info) {
  reset_write_mode(r);
  enable_draw_planes(r);
  write_info(r, info, {buffer.offset, buffer.segment, bytes_per_row});
  // Without a WorkBuffer the record says so (segment 0) and nothing is
  // captured. A count above what the buffer holds is cut to 204 lines; a
  // count of 0 captures nothing. Both are unsigned, so a negative first line
  // lies beyond the screen: lines beyond line 349 are captured as zeros,
  // which leaves a first line past the screen with an all-zero capture.
  if (buffer.segment == 0) return;
  if (count > max_capture_rows) count = max_capture_rows;
  uint16_t on_screen = 0;
  if (first < screen_rows)
    on_screen = count < screen_rows - first ? count : static_cast<uint16_t>(screen_rows - first);
  const uint16_t captured = static_cast<uint16_t>(on_screen * bytes_per_row);
  // Every byte the lines read will fill is written anyway, so only the rest
  // of the count x 80 bytes needs clearing.
  copy_lines(r, row_start(first < screen_rows ? first : 0), captured, buffer);
  zero_bytes(r, buffer, captured, static_cast<uint16_t>(count * bytes_per_row));
}

}  // namespace egadrv
