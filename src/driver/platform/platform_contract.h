#pragma once

#include <stdint.h>

#include "driver/platform/bit_block.h"
#include "driver/platform/dos_result.h"
#include "driver/platform/far_ptr.h"
#include "driver/platform/glyph_rows.h"
#include "driver/platform/image_places.h"
#include "driver/platform/line_walk.h"

namespace egadrv {

template <class T, class U>
concept SameType = __is_same(T, U);

// What the driver needs from the PC it runs on: the seam. Each backend's Pc
// is checked against it where it is defined, so a backend that lacks an
// operation, or gives one another signature, does not compile.
//
// Adapter: single video bytes (offsets in segment 0xA000), a byte read then
// written (driver/platform/byte_run.h gives the run's meaning), a run of one
// scan line's pixels (row_span.h), a Bresenham
// walk (line_walk.h), a glyph's rows (glyph_rows.h), and the Sequencer's and
// Graphics Controller's indexed registers (and the Map Mask with the
// Function Select, the draw mode, in one call). DOS: allocate, free and resize a
// block, print a "$" string. BIOS video: get mode and page, set mode, select
// page, set cursor position. Memory: bytes and words at (segment, offset),
// the offset wrapping within its segment, and a zero-terminated string's
// bytes copied out (host_string.h), an 8 x 8 pixel block turned between
// two far buffers (bit_block.h), runs of word pairs filled and one pair
// widened or read (word_pairs.h). The image: the paragraph its code runs
// at and where it keeps its parts.
template <class P>
concept PcPlatform = requires(P& pc, const P& c, uint16_t word, uint8_t byte, FarPtr far,
                              const LineWalk& walk, const GlyphRows& glyph, uint8_t* to,
                              const BitBlockTurn& block, int16_t sword) {
  { pc.vram_read(word) } -> SameType<uint8_t>;
  { pc.vram_write(word, byte) } -> SameType<void>;
  { pc.vram_read_write(word, byte) } -> SameType<void>;
  { pc.vram_read_write_run(word, word, word, byte) } -> SameType<void>;
  { pc.vram_row_span(word, sword, sword) } -> SameType<void>;
  { pc.vram_line_walk(walk) } -> SameType<void>;
  { pc.vram_glyph_rows(glyph) } -> SameType<void>;
  { pc.seq_write(byte, byte) } -> SameType<void>;
  { pc.gc_write(byte, byte) } -> SameType<void>;
  { pc.draw_mode_write(byte, byte) } -> SameType<void>;

  { pc.dos_allocate(word) } -> SameType<DosResult>;
  { pc.dos_free(word) } -> SameType<void>;
  { pc.dos_resize(word, word) } -> SameType<DosResult>;
  { pc.dos_print(far) } -> SameType<void>;

  { pc.bios_get_mode() } -> SameType<VideoModeAndPage>;
  { pc.bios_set_mode(byte) } -> SameType<void>;
  { pc.bios_select_page(byte) } -> SameType<void>;
  { pc.bios_set_cursor(byte, byte, byte) } -> SameType<void>;

  { c.peek8(word, word) } -> SameType<uint8_t>;
  { c.peek16(word, word) } -> SameType<uint16_t>;
  { c.peek_string(far, byte, to) } -> SameType<uint8_t>;
  { pc.poke8(word, word, byte) } -> SameType<void>;
  { pc.poke16(word, word, word) } -> SameType<void>;
  { pc.far_turn_bit_block(block) } -> SameType<void>;
  { pc.far_fill_word_pairs(word, word, word, sword, sword) } -> SameType<void>;
  { pc.far_widen_word_pair(word, word, sword, sword) } -> SameType<bool>;
  { c.far_read_word_pair(word, word) } -> SameType<uint32_t>;

  { c.code_segment() } -> SameType<uint16_t>;
  { c.image_places() } -> SameType<ImagePlaces>;
};

}  // namespace egadrv
