#pragma once

// The seam between the driver and the machine it runs on. The build picks
// one concrete `Pc`: the one made of port I/O and software interrupts for the
// genuine 16-bit image, or the one that forwards to the emulated PC. The rest
// of the driver sees only the operations both provide:
//
//   adapter: vram_read, vram_write, vram_read_write (one byte read, then
//            written), vram_read_write_run, vram_line_walk, vram_glyph_rows,
//            seq_write, gc_write
//   DOS:     dos_allocate, dos_free, dos_resize, dos_print
//   BIOS:    bios_get_mode, bios_set_mode, bios_select_page, bios_set_cursor
//   memory:  peek8, peek16, poke8, poke16 at (segment, offset), offsets
//            wrapping within their segment; peek_string, a zero-terminated
//            string's bytes copied out
//   code_segment: the paragraph the driver's code runs at
//   image_places: where the running image keeps its entry table and notice,
//            and the paragraphs it occupies

#if defined(EGADRV_PLATFORM_DOS16)
#include "driver/platform/pc_dos16.h"
#else
#include "driver/platform/pc_model.h"
#endif
