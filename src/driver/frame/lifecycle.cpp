#include "driver/frame/lifecycle.h"

#include "driver/driver.h"
#include "driver/interface/work_buffer.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/row_capture.h"
#include "driver/state/zoom_table.h"
#include "pc/dos_services.h"

namespace egadrv {
namespace {

constexpr uint16_t largest_block_query = 0xFF00;
constexpr uint8_t graphics_mode = 0x0F;
constexpr uint8_t error_none = 0;
// A ZoomTable that cannot be had is reported as lack of memory, whatever
// DOS said.
constexpr uint8_t error_zoom_table = dos_error_insufficient_memory;

void write_error(Driver& d, FarPtr error, uint8_t code) {
  d.pc.poke8(error.segment, error.offset, code);
}

}  // namespace

DosResult allocate_at_top(Driver& d, uint16_t paragraphs) {
  Pc& pc = d.pc;
  const DosResult query = pc.dos_allocate(largest_block_query);
  if (query.ok) {
    // No real-mode DOS has that much to give; if one ever did, the size of
    // the largest block is unknown, so the block goes back and the request
    // fails as for lack of memory.
    pc.dos_free(query.value);
    return DosResult{false, dos_error_insufficient_memory, 0};
  }
  // The spacer takes the largest free area but for p + 2 paragraphs: the
  // block's memory control block, its p paragraphs, and the control block of
  // the empty free block DOS leaves above it. First fit then puts the block
  // directly above the spacer, at the top of the area. Computed modulo
  // 65536: an area below p + 2 paragraphs asks for a spacer DOS refuses.
  const uint16_t spacer_size = static_cast<uint16_t>(query.largest - paragraphs - 2);
  const DosResult spacer = pc.dos_allocate(spacer_size);
  if (!spacer.ok) return spacer;
  const DosResult block = pc.dos_allocate(paragraphs);
  pc.dos_free(spacer.value);
  return block;
}

void acquire_work_buffer(Driver& d, FarPtr buffer, FarPtr error) {
  ScreenState& s = d.screen;
  if (s.work_buffer.segment == 0) {
    const DosResult block = allocate_at_top(d, work_buffer_paragraphs);
    if (!block.ok) {
      write_error(d, error, static_cast<uint8_t>(block.value));
      return;
    }
    s.work_buffer.segment = block.value;
  }
  d.pc.poke16(buffer.segment, buffer.offset, s.work_buffer.segment);
  write_error(d, error, error_none);
}

// Out of line: its two callers' copies cost more than the call.
[[gnu::noinline]] void free_work_buffer(Driver& d) {
  ScreenState& s = d.screen;
  if (s.work_buffer.segment == 0) return;
  d.pc.dos_free(s.work_buffer.segment);
  s.work_buffer.segment = 0;
}

void acquire_buffers(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error) {
  DrawState& s = d.draw;
  if (s.zoom_table == 0) {
    drop_zoom_table(d);
    s.table_zoom = table_zoom_none;
    if (max_zoom != 1) {
      const uint16_t paragraphs = zoom_table_paragraphs(max_zoom);
      const DosResult block = allocate_at_top(d, paragraphs);
      if (!block.ok) {
        write_error(d, error, error_zoom_table);
        return;
      }
      adopt_zoom_table(d, block.value, paragraphs);
    }
  }
  acquire_work_buffer(d, buffer, error);
  set_or_mode(d);
}

void release_buffers(Driver& d) {
  if (d.draw.zoom_table != 0) {
    d.pc.dos_free(d.draw.zoom_table);
    drop_zoom_table(d);
  }
  d.draw.table_zoom = table_zoom_none;
  free_work_buffer(d);
}

// On a screen that is already open only the missing buffers are taken, and
// the error byte says 0 whatever that step reported.
void open_display(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error) {
  acquire_buffers(d, buffer, max_zoom, error);
  ScreenState& s = d.screen;
  if (s.graphics_active) {
    write_error(d, error, error_none);
  } else {
    s.graphics_active = 0xFF;
    const VideoModeAndPage found = d.pc.bios_get_mode();
    s.saved_mode = found.mode;
    s.saved_page = found.page;
    d.pc.bios_set_mode(graphics_mode);
    acquire_work_buffer(d, buffer, error);
  }
  d.draw.zoom = 1;
  set_or_mode(d);
}

void close_display(Driver& d) {
  ScreenState& s = d.screen;
  if (s.graphics_active) {
    s.graphics_active = 0;
    d.pc.bios_set_mode(s.saved_mode);
    d.pc.bios_select_page(s.saved_page);
    d.pc.bios_set_cursor(s.saved_page, 0, 0);
    free_work_buffer(d);
  }
  release_buffers(d);
}

FarPtr get_work_buffer(Driver& d) {
  return d.screen.work_buffer;
}

void capture_rows(Driver& d, uint16_t first, uint16_t count, FarPtr info) {
  capture_rows(d, d.screen.work_buffer, first, count, info);
}

}  // namespace egadrv
