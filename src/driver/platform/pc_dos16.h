#pragma once

#include <stdint.h>

#include "driver/platform/dos_result.h"
#include "driver/platform/far_ptr.h"
#include "driver/platform/image_places.h"

// Symbols of the image's link (src/image/image.ld): its entry table, its
// sign-on notice, and the paragraphs from its first byte to its end, private
// stack included (an absolute symbol whose address is the count).
extern "C" const char image_entry_table[];
extern "C" const char image_sign_on[];
extern "C" const char image_paragraphs[];

namespace egadrv {

// The platform of the genuine 16-bit image: the adapter through its ports
// and segment 0xA000, DOS through int 21h, the BIOS through int 10h, memory
// through ES. The driver runs with DS = its data segment; nothing here
// changes DS except dos_print, which restores it.
class Pc {
 public:
  static constexpr uint16_t kVideoSegment = 0xA000;

  uint8_t vram_read(uint16_t offset) { return peek8(kVideoSegment, offset); }
  void vram_write(uint16_t offset, uint8_t value) { poke8(kVideoSegment, offset, value); }
  void vram_read_write(uint16_t offset, uint8_t value) {
    vram_read(offset);
    vram_write(offset, value);
  }
  void vram_read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value) {
    for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
      vram_read(offset);
      vram_write(offset, value);
    }
  }
  void seq_write(uint8_t index, uint8_t value) { out_pair(0x3C4, index, value); }
  void gc_write(uint8_t index, uint8_t value) { out_pair(0x3CE, index, value); }

  DosResult dos_allocate(uint16_t paragraphs) {
    uint16_t ax = 0x4800, bx = paragraphs;
    uint8_t failed;
    __asm__ volatile("int $0x21\n\tsetc %2" : "+a"(ax), "+b"(bx), "=q"(failed) : : "cc", "memory");
    return failed ? DosResult{false, ax, bx} : DosResult{true, ax, 0};
  }
  void dos_free(uint16_t segment) {
    uint16_t ax = 0x4900;
    __asm__ volatile("movw %1, %%es\n\tint $0x21" : "+a"(ax) : "r"(segment) : "cc", "memory");
  }
  DosResult dos_resize(uint16_t segment, uint16_t paragraphs) {
    uint16_t ax = 0x4A00, bx = paragraphs;
    uint8_t failed;
    __asm__ volatile("movw %3, %%es\n\tint $0x21\n\tsetc %2"
                     : "+a"(ax), "+b"(bx), "=q"(failed)
                     : "r"(segment)
                     : "cc", "memory");
    return failed ? DosResult{false, ax, bx} : DosResult{true, segment, 0};
  }
  void dos_print(FarPtr text) {
    uint16_t ax = 0x0900;
    __asm__ volatile("pushw %%ds\n\tmovw %2, %%ds\n\tint $0x21\n\tpopw %%ds"
                     : "+a"(ax)
                     : "d"(text.offset), "r"(text.segment)
                     : "cc", "memory");
  }

  VideoModeAndPage bios_get_mode() {
    uint16_t ax = 0x0F00, bx = 0;
    __asm__ volatile("int $0x10" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return {static_cast<uint8_t>(ax), static_cast<uint8_t>(bx >> 8)};
  }
  void bios_set_mode(uint8_t mode) { int10(static_cast<uint16_t>(0x0000 | mode), 0, 0); }
  void bios_select_page(uint8_t page) { int10(static_cast<uint16_t>(0x0500 | page), 0, 0); }
  void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col) {
    int10(0x0200, static_cast<uint16_t>(page << 8), static_cast<uint16_t>((row << 8) | col));
  }

  uint8_t peek8(uint16_t segment, uint16_t offset) const {
    uint8_t value;
    __asm__ volatile("movw %1, %%es\n\tmovb %%es:(%2), %0"
                     : "=q"(value)
                     : "r"(segment), "b"(offset)
                     : "memory");
    return value;
  }
  uint16_t peek16(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(peek8(segment, offset) |
                                 (peek8(segment, static_cast<uint16_t>(offset + 1)) << 8));
  }
  void poke8(uint16_t segment, uint16_t offset, uint8_t value) {
    __asm__ volatile("movw %0, %%es\n\tmovb %2, %%es:(%1)"
                     :
                     : "r"(segment), "b"(offset), "q"(value)
                     : "memory");
  }
  void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    poke8(segment, offset, static_cast<uint8_t>(value));
    poke8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  ImagePlaces image_places() const {
    return {offset_of(image_paragraphs), offset_of(image_entry_table), offset_of(image_sign_on)};
  }

  uint16_t code_segment() const {
    uint16_t cs;
    __asm__("movw %%cs, %0" : "=r"(cs));
    return cs;
  }

 private:
  static uint16_t offset_of(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
  }
  static void out_pair(uint16_t port, uint8_t index, uint8_t value) {
    __asm__ volatile("outb %%al, %%dx" : : "a"(index), "d"(port));
    __asm__ volatile("outb %%al, %%dx" : : "a"(value), "d"(static_cast<uint16_t>(port + 1)));
  }
  static void int10(uint16_t ax, uint16_t bx, uint16_t dx) {
    __asm__ volatile("int $0x10" : "+a"(ax), "+b"(bx), "+d"(dx) : : "cc", "memory");
  }
};

}  // namespace egadrv
