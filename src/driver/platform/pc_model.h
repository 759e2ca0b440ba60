/*
 * Carries out the driver's machine operations on an emulated PC. Simple operations go straight to
 * the machine's adapter, DOS, BIOS or memory. The compound ones (lines, row spans, glyph rows,
 * strings, bit blocks, word pairs) are handed to helper functions that receive this object as
 * their platform; walk_line, for one, comes back through vram_read_write for each point. The
 * image's segment and places are kept here instead of in the machine, and stay zero until
 * set_image stores them.
 */
#pragma once

#include <stdint.h>

#include "driver/platform/bit_block.h"
#include "driver/platform/dos_result.h"
#include "driver/platform/far_ptr.h"
#include "driver/platform/glyph_rows.h"
#include "driver/platform/host_string.h"
#include "driver/platform/image_places.h"
#include "driver/platform/line_walk.h"
#include "driver/platform/platform_contract.h"
#include "driver/platform/row_span.h"
#include "driver/platform/word_pairs.h"
#include "ega/registers.h"
#include "pcmodel/machine.h"

namespace egadrv {

// The platform of the native build: every operation goes to the emulated PC.
class Pc {
 public:
  // Only the address is kept, so the machine must outlive this object, and a copied Pc drives the
  // same machine.
  explicit Pc(pcmodel::Machine& machine) : m_(&machine) {}

  uint8_t vram_read(uint16_t offset) { return m_->adapter.read(offset); }
  void vram_write(uint16_t offset, uint8_t value) { m_->adapter.write(offset, value); }
  // Reads then writes one offset.
  void vram_read_write(uint16_t offset, uint8_t value) { m_->adapter.read_write(offset, value); }
  // The byte run of driver/platform/byte_run.h, over the packed planes.
  void vram_read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value) {
    m_->adapter.read_write_run(offset, count, stride, value);
  }
  void vram_row_span(uint16_t row, int16_t x1, int16_t x2) { write_row_span(*this, row, x1, x2); }
  // A walk of 3 points makes 3 vram_read_write calls with 2 steps between them.
  void vram_line_walk(const LineWalk& walk) { walk_line(*this, walk); }
  void vram_glyph_rows(const GlyphRows& glyph) { write_glyph_rows(*this, glyph); }
  // The index goes out first because it selects the register that the data byte then lands in.
  void seq_write(uint8_t index, uint8_t value) {
    m_->adapter.out(seq_index_port, index);
    m_->adapter.out(seq_data_port, value);
  }
  void gc_write(uint8_t index, uint8_t value) {
    m_->adapter.out(gc_index_port, index);
    m_->adapter.out(gc_data_port, value);
  }
  // seq_write(seq_map_mask, map_mask), then gc_write(gc_function_select, function).
  void draw_mode_write(const uint8_t& map_mask, const uint8_t& function) {
    seq_write(seq_map_mask, map_mask);
    gc_write(gc_function_select, function);
  }

  DosResult dos_allocate(uint16_t paragraphs) { return convert(m_->dos.allocate(paragraphs)); }
  void dos_free(uint16_t segment) { m_->dos.free(segment); }
  DosResult dos_resize(uint16_t segment, uint16_t paragraphs) {
    return convert(m_->dos.resize(segment, paragraphs));
  }
  void dos_print(FarPtr text) { m_->dos.print(text.segment, text.offset); }

  VideoModeAndPage bios_get_mode() {
    auto found = m_->bios.get_mode();
    // Filled by position: mode, then page, as the 16-bit Pc fills them from AL and BH.
    return {found.mode, found.page};
  }
  void bios_set_mode(uint8_t mode) { m_->bios.set_mode(mode); }
  void bios_select_page(uint8_t page) { m_->bios.select_page(page); }
  void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col) {
    m_->bios.set_cursor(page, row, col);
  }

  uint8_t peek8(uint16_t segment, uint16_t offset) const {
    return m_->memory.read8(segment, offset);
  }
  uint16_t peek16(uint16_t segment, uint16_t offset) const {
    return m_->memory.read16(segment, offset);
  }
  uint8_t peek_string(FarPtr from, uint8_t limit, uint8_t* to) const {
    return peek_host_string(*this, from, limit, to);
  }
  void poke8(uint16_t segment, uint16_t offset, uint8_t value) {
    m_->memory.write8(segment, offset, value);
  }
  void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    m_->memory.write16(segment, offset, value);
  }

  void far_turn_bit_block(const BitBlockTurn& t) { turn_bit_block(*this, t); }
  void far_fill_word_pairs(uint16_t segment, uint16_t offset, uint16_t count, int16_t first,
                           int16_t second) {
    fill_word_pairs(*this, segment, offset, count, first, second);
  }
  uint32_t far_read_word_pair(uint16_t segment, uint16_t offset) const {
    return read_word_pair(*this, segment, offset);
  }
  bool far_widen_word_pair(uint16_t segment, uint16_t offset, int16_t from, int16_t to) {
    return widen_word_pair(*this, segment, offset, from, to);
  }

  // The 16-bit Pc reads CS here; this one returns whatever set_image last stored.
  uint16_t code_segment() const { return code_segment_; }
  ImagePlaces image_places() const { return image_places_; }
  // Set by whatever loaded the driver: the paragraph its image starts at and
  // where that image keeps its parts.
  void set_image(uint16_t segment, ImagePlaces places) {
    // Call this before the driver asks for code_segment or image_places, or it gets zeros.
    code_segment_ = segment;
    image_places_ = places;
  }

 private:
  // DosResult is filled by position, so the order must stay success flag, value, largest size.
  static DosResult convert(pcmodel::Dos::Result r) { return {r.ok, r.value, r.largest}; }

  // Bound from a reference. In the const methods, const covers this pointer and not the machine
  // behind it.
  pcmodel::Machine* m_;
  uint16_t code_segment_ = 0;
  ImagePlaces image_places_{0, 0, 0};
};

// The concept calls the peeks through a const reference, so dropping const from peek8, for
// example, fails here.
static_assert(PcPlatform<Pc>, "the model Pc provides every operation of the seam");

}  // namespace egadrv
