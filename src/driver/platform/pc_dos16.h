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
#include "pc/bios_video.h"
#include "pc/dos_services.h"

// Symbols of the image's link (src/image/image.ld): its entry table, its
// sign-on notice, and the paragraphs from its first byte to its end, private
// stack included (an absolute symbol whose address is the count).
extern "C" const char image_entry_table[];
extern "C" const char image_sign_on[];
extern "C" const char image_paragraphs[];

namespace egadrv {

// The platform of the genuine 16-bit image: the adapter through its ports
// and segment 0xA000, DOS through int 21h, the BIOS through int 10h, host
// memory through ES.
//
// The segment registers, as the far entries (src/image) set them for the
// whole of a call:
//   DS = SS  the driver's own segment: its data and its private stack. The
//            compiler addresses every object through them. Nothing here
//            changes them, except dos_print, which puts DS back.
//   GS       0xA000, video memory: every video access is GS-relative.
//   FS       the caller's stack, from which the slot functions read their
//            arguments; nothing here touches it.
//   ES       scratch. The compiler never uses ES (it has no string
//            instructions, which the image's check refuses), and the far
//            entry saves the caller's ES and gives it back, so a block loads
//            ES with the segment it needs (a host far pointer, the DOS block
//            a service acts on) without saving it.
// The general registers are the compiler's: each block names what it reads
// and writes in its operands and what else it changes in its clobbers, and
// its comment says the same in words ("in:", "out:").
class Pc {
 public:
  uint8_t vram_read(uint16_t offset) { return video(offset); }
  void vram_write(uint16_t offset, uint8_t value) { video(offset) = value; }
  void vram_read_write(uint16_t offset, uint8_t value) {
    const uint8_t latched = video(offset);
    (void)latched;
    video(offset) = value;
  }
  void vram_read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value) {
    if (count == 0) return;
    uint8_t latched;
    // in: DI the first offset, CX the count (at least 1), the value, the
    // stride; out: DI and CX used up. Each byte is read into a scratch
    // register, loading the latches, then written.
    __asm__ volatile(
        "1:\n\t"
        "movb %%gs:(%%di), %[latched]\n\t"
        "movb %[value], %%gs:(%%di)\n\t"
        "addw %[stride], %%di\n\t"
        "loop 1b"
        : "+D"(offset), "+c"(count), [latched] "=&q"(latched)
        : [value] "q"(value), [stride] "ri"(stride)
        : "memory");
  }
  // AL the first byte's mask, AH the last's; a single byte takes both. in: DI the first
  // byte, CX the bytes after it; out: both used up.
  void vram_row_span(uint16_t row, int16_t x1, int16_t x2) {
    uint16_t offset = static_cast<uint16_t>(row + (static_cast<uint16_t>(x1) >> 3));
    uint16_t after =
        static_cast<uint16_t>((static_cast<uint16_t>(x2) >> 3) - (static_cast<uint16_t>(x1) >> 3));
    uint16_t masks =
        static_cast<uint16_t>((0xFFu >> (x1 & 7)) | ((0xFF00u << (7 - (x2 & 7))) & 0xFF00u));
    uint8_t latched;
    __asm__ volatile(
        "jcxz 3f\n\t"
        "movb %%gs:(%%di), %[latched]\n\t"
        "movb %%al, %%gs:(%%di)\n\t"
        "incw %%di\n\t"
        "movb $0xFF, %%al\n\t"
        "decw %%cx\n\t"
        "jz 2f\n"
        "1:\n\t"
        "movb %%gs:(%%di), %[latched]\n\t"
        "movb %%al, %%gs:(%%di)\n\t"
        "incw %%di\n\t"
        "loop 1b\n"
        "2:\n\t"
        "movb %%ah, %%al\n\t"
        "jmp 4f\n"
        "3:\n\t"
        "andb %%ah, %%al\n"
        "4:\n\t"
        "movb %%gs:(%%di), %[latched]\n\t"
        "movb %%al, %%gs:(%%di)"
        : "+D"(offset), "+c"(after), "+a"(masks), [latched] "=&q"(latched)
        :
        : "cc", "memory");
  }
// clang-format off
#define EGADRV_SOLID_POINT "movb %%gs:(%%di), %[latched]\n\tmovb %[bit], %%gs:(%%di)\n\t"
#define EGADRV_DASHED_POINT                                                                  \
  "movb %%dl, %[latched]\n\tandb %[bit], %[latched]\n\txchgb %[latched], %%gs:(%%di)\n\t" \
  "rorl $8, %%edx\n\t"
#define EGADRV_BIT_RIGHT "rorb $1, %[bit]\n\tadcw $0, %%di\n\t"
#define EGADRV_BIT_LEFT "rolb $1, %[bit]\n\tsbbw $0, %%di\n\t"
#define EGADRV_NEXT_ROW "addw %[row_bytes], %%di\n\t"
#define EGADRV_ROW_STEP "addw %[row_step], %%di\n\t"
#define EGADRV_WALK(point, each_point, diagonal_step, row_step_value, ...)                        \
  __asm__ volatile(                                                                       \
      "1:\n\t"                                                                            \
      point                                                                               \
      each_point                                                                          \
      "testw %[e], %[e]\n\t"                                                              \
      "jg 2f\n\t"                                                                         \
      "addw %[straight], %[e]\n\t"                                                        \
      "loop 1b\n\t"                                                                       \
      "jmp 3f\n"                                                                          \
      "2:\n\t"                                                                            \
      diagonal_step                                                                       \
      "addw %[diagonal], %[e]\n\t"                                                        \
      "loop 1b\n"                                                                         \
      "3:"                                                                                \
      : "+D"(offset), "+c"(points), [e] "+r"(e), [bit] "+q"(bit), [latched] "=&q"(latched) \
        __VA_ARGS__                                                                       \
      : [straight] "rm"(w.straight), [diagonal] "rm"(w.diagonal), [row_step] "rm"(row_step_value), \
        [row_bytes] "i"(line_walk_row_bytes)                                                \
      : "cc", "memory")
#define EGADRV_WALK_STATE                                                                 \
  uint16_t offset = w.offset, points = w.points;                                          \
  int16_t e = w.error;                                                                    \
  uint8_t bit = w.bit, latched
#define EGADRV_ROW_STEP_OF(w) \
  ((w).minor_forward ? line_walk_row_bytes : static_cast<uint16_t>(0 - line_walk_row_bytes))
  // clang-format on

  // One loop in three forms, by what each point's step and a diagonal step
  // add: the bit rotates right (or left) and carries into the byte offset,
  // or the offset moves a row. in: DI the first point's offset, CX the
  // points (at least 1), the decision term, the point's bit and the three
  // steps; out: all of them used up.
  // Only an x-major walk steps a row at a time: the others take no row step
  // (a y-major walk's operand is a placeholder its loop never reads).
  void vram_line_walk(const LineWalk& w) {
    if (w.dashes) return dashed_walk(w);
    EGADRV_WALK_STATE;
    if (w.x_major) {
      EGADRV_WALK(EGADRV_SOLID_POINT, EGADRV_BIT_RIGHT, EGADRV_ROW_STEP, EGADRV_ROW_STEP_OF(w));
    } else if (w.minor_forward) {
      EGADRV_WALK(EGADRV_SOLID_POINT, EGADRV_NEXT_ROW, EGADRV_BIT_RIGHT, w.straight);
    } else {
      EGADRV_WALK(EGADRV_SOLID_POINT, EGADRV_NEXT_ROW, EGADRV_BIT_LEFT, w.straight);
    }
  }
  // A dashed walk keeps its four masks in EDX, the current one in DL, and
  // rotates them a byte per point; the point is written with XCHG, which
  // reads the byte (loading the latches) and then writes it, as the plain
  // read and write do. in and out: as the solid walk, and EDX the masks,
  // rotated on.
  __attribute__((noinline)) void dashed_walk(const LineWalk& w) {
    EGADRV_WALK_STATE;
    uint32_t masks = w.dashes[0] | uint32_t{w.dashes[1]} << 8 | uint32_t{w.dashes[2]} << 16 |
                     uint32_t{w.dashes[3]} << 24;
    if (w.x_major) {
      EGADRV_WALK(EGADRV_DASHED_POINT, EGADRV_BIT_RIGHT, EGADRV_ROW_STEP, EGADRV_ROW_STEP_OF(w), ,
                  "+d"(masks));
    } else if (w.minor_forward) {
      EGADRV_WALK(EGADRV_DASHED_POINT, EGADRV_NEXT_ROW, EGADRV_BIT_RIGHT, w.straight, ,
                  "+d"(masks));
    } else {
      EGADRV_WALK(EGADRV_DASHED_POINT, EGADRV_NEXT_ROW, EGADRV_BIT_LEFT, w.straight, , "+d"(masks));
    }
  }
#undef EGADRV_WALK_STATE
#undef EGADRV_ROW_STEP_OF
#undef EGADRV_WALK
#undef EGADRV_SOLID_POINT
#undef EGADRV_DASHED_POINT
#undef EGADRV_BIT_RIGHT
#undef EGADRV_BIT_LEFT
#undef EGADRV_NEXT_ROW
#undef EGADRV_ROW_STEP
  // A glyph's eight rows, unrolled; a row's two parts come from one
  // rotation of the row in AX (high byte 0) by k: AL keeps its high part, AH
  // receives its low bits at the top. Other row counts take the plain loop.
  void vram_glyph_rows(const GlyphRows& g) {
    if (g.count != glyph_cell_rows) return write_glyph_rows(*this, g);
    uint16_t shifted;
    uint8_t latched;
    if (g.k == 0) {
      // in: DI the bottom row's byte, SI the eight rows; out: AX, the
      // scratch register.
      __asm__ volatile(
          ".irp row, 0, 1, 2, 3, 4, 5, 6, 7\n\t"
          "movb \\row(%%si), %%al\n\t"
          "movb %%gs:-%c[row_bytes]*\\row(%%di), %[latched]\n\t"
          "movb %%al, %%gs:-%c[row_bytes]*\\row(%%di)\n\t"
          ".endr"
          : "=&a"(shifted), [latched] "=&q"(latched)
          : "D"(g.bottom), "S"(g.rows), [row_bytes] "i"(glyph_rows_row_bytes)
          : "memory");
    } else {
      // in: DI the bottom row's first byte, SI the eight rows, CL = k; out:
      // AX and BL, scratch.
      __asm__ volatile(
          ".irp row, 0, 1, 2, 3, 4, 5, 6, 7\n\t"
          "movzbw \\row(%%si), %%ax\n\t"
          "rorw %%cl, %%ax\n\t"
          "movb %%gs:-%c[row_bytes]*\\row(%%di), %[latched]\n\t"
          "movb %%al, %%gs:-%c[row_bytes]*\\row(%%di)\n\t"
          "movb %%gs:1-%c[row_bytes]*\\row(%%di), %[latched]\n\t"
          "movb %%ah, %%gs:1-%c[row_bytes]*\\row(%%di)\n\t"
          ".endr"
          : "=&a"(shifted), [latched] "=&b"(latched)
          : "D"(g.bottom), "S"(g.rows), "c"(g.k), [row_bytes] "i"(glyph_rows_row_bytes)
          : "cc", "memory");
    }
  }
  void seq_write(uint8_t index, uint8_t value) {
    out_pair(seq_index_port, index, value);
  }
  void gc_write(uint8_t index, uint8_t value) {
    out_pair(gc_index_port, index, value);
  }
  // seq_write(seq_map_mask, map_mask), then gc_write(gc_function_select,
  // function): the same two word OUTs, each value read from memory straight
  // into AH, and DX moved to the second port by its low byte alone.
  void draw_mode_write(const uint8_t& map_mask, const uint8_t& function) {
    static_assert(seq_index_port >> 8 == gc_index_port >> 8);
    __asm__ volatile(
        "movb %[map_mask_index], %%al\n\t"
        "movb %[map_mask], %%ah\n\t"
        "movw %[seq_port], %%dx\n\t"
        "outw %%ax, %%dx\n\t"
        "movb %[function_index], %%al\n\t"
        "movb %[function], %%ah\n\t"
        "movb %[gc_port_low], %%dl\n\t"
        "outw %%ax, %%dx"
        :
        : [map_mask] "m"(map_mask), [function] "m"(function), [map_mask_index] "i"(seq_map_mask),
          [function_index] "i"(gc_function_select), [seq_port] "i"(seq_index_port),
          [gc_port_low] "i"(gc_index_port & 0xFF)
        : "ax", "dx", "memory");
  }

  // The interrupt instructions below spell their vectors out: an asm
  // operand for them changes how the compiler lays the code out.
  static_assert(dos_interrupt == 0x21 && bios_video_interrupt == 0x10);

  DosResult dos_allocate(uint16_t paragraphs) {
    uint16_t ax = dos_allocate_memory << 8, bx = paragraphs;
    uint8_t failed;
    // in: AH = 48h, BX the paragraphs; out: AX the block or the error code,
    // BX the largest free block on failure, the carry flag (set: failed).
    __asm__ volatile("int $0x21\n\tsetc %2" : "+a"(ax), "+b"(bx), "=q"(failed) : : "cc", "memory");
    return failed ? DosResult{false, ax, bx} : DosResult{true, ax, 0};
  }
  void dos_free(uint16_t segment) {
    uint16_t ax = dos_free_memory << 8;
    // in: AH = 49h, ES the block; out: AX (an error code, ignored).
    __asm__ volatile("movw %1, %%es\n\tint $0x21" : "+a"(ax) : "r"(segment) : "cc", "memory");
  }
  DosResult dos_resize(uint16_t segment, uint16_t paragraphs) {
    uint16_t ax = dos_resize_memory << 8, bx = paragraphs;
    uint8_t failed;
    // in: AH = 4Ah, ES the block, BX its new size; out: AX the error code and
    // BX the largest size possible on failure, the carry flag (set: failed).
    __asm__ volatile("movw %3, %%es\n\tint $0x21\n\tsetc %2"
                     : "+a"(ax), "+b"(bx), "=q"(failed)
                     : "r"(segment)
                     : "cc", "memory");
    return failed ? DosResult{false, ax, bx} : DosResult{true, segment, 0};
  }
  void dos_print(FarPtr text) {
    uint16_t ax = dos_print_string << 8;
    // in: AH = 09h, DS:DX the text (DS saved and put back around the call);
    // out: AL (changed by DOS).
    __asm__ volatile("pushw %%ds\n\tmovw %2, %%ds\n\tint $0x21\n\tpopw %%ds"
                     : "+a"(ax)
                     : "d"(text.offset), "r"(text.segment)
                     : "cc", "memory");
  }

  VideoModeAndPage bios_get_mode() {
    uint16_t ax = bios_get_video_mode << 8, bx = 0;
    // in: AH = 0Fh; out: AL the mode, AH the columns, BH the page.
    __asm__ volatile("int $0x10" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return {static_cast<uint8_t>(ax), static_cast<uint8_t>(bx >> 8)};
  }
  void bios_set_mode(uint8_t mode) {
    int10(static_cast<uint16_t>(bios_set_video_mode << 8 | mode), 0, 0);
  }
  void bios_select_page(uint8_t page) {
    int10(static_cast<uint16_t>(bios_select_display_page << 8 | page), 0, 0);
  }
  void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col) {
    int10(bios_set_cursor_position << 8, static_cast<uint16_t>(page << 8),
          static_cast<uint16_t>((row << 8) | col));
  }

  uint8_t peek8(uint16_t segment, uint16_t offset) const {
    uint8_t value;
    // in: the segment (into ES), BX the offset; out: the byte.
    __asm__ volatile("movw %1, %%es\n\tmovb %%es:(%2), %0"
                     : "=q"(value)
                     : "r"(segment), "b"(offset)
                     : "memory");
    return value;
  }
  // The two bytes one at a time, low first, as two peek8 would read them:
  // the 16-bit address of the second wraps within the segment.
  uint16_t peek16(uint16_t segment, uint16_t offset) const {
    uint16_t value;
    // in: the segment (into ES), BX the offset; out: the word.
    __asm__ volatile("movw %1, %%es\n\tmovb %%es:(%2), %b0\n\tmovb %%es:1(%2), %h0"
                     : "=&Q"(value)
                     : "r"(segment), "b"(offset)
                     : "memory");
    return value;
  }
  // ES is loaded once for the whole string.
  uint8_t peek_string(FarPtr from, uint8_t limit, uint8_t* to) const {
    if (limit == 0) return 0;
    uint16_t offset = from.offset, left = limit;
    uint8_t byte;
    // in: the segment (into ES), BX the offset, DI the driver's buffer, CX
    // the limit (at least 1); out: BX, DI and CX moved past the bytes copied.
    __asm__ volatile(
        "movw %[segment], %%es\n"
        "1:\n\t"
        "movb %%es:(%%bx), %[byte]\n\t"
        "testb %[byte], %[byte]\n\t"
        "jz 2f\n\t"
        "movb %[byte], (%%di)\n\t"
        "incw %%bx\n\t"
        "incw %%di\n\t"
        "loop 1b\n"
        "2:"
        : "+b"(offset), "+D"(to), "+c"(left), [byte] "=&q"(byte)
        : [segment] "r"(from.segment)
        : "cc", "memory");
    return static_cast<uint8_t>(limit - left);
  }
  void poke8(uint16_t segment, uint16_t offset, uint8_t value) {
    // in: the segment (into ES), BX the offset, the byte.
    __asm__ volatile("movw %0, %%es\n\tmovb %2, %%es:(%1)"
                     :
                     : "r"(segment), "b"(offset), "q"(value)
                     : "memory");
  }
  // Low byte first, as two poke8 would write them.
  void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    // in: the segment (into ES), BX the offset, the word.
    __asm__ volatile("movw %0, %%es\n\tmovb %b2, %%es:(%1)\n\tmovb %h2, %%es:1(%1)"
                     :
                     : "r"(segment), "b"(offset), "Q"(value)
                     : "memory");
  }

  // The block is gathered into EDX:EAX (row 0 at the top of EDX), turned
  // by three exchanges of ever smaller sub-blocks, and written a column at
  // a time from the top of EDX.
  void far_turn_bit_block(const BitBlockTurn& t) {
    uint16_t source = t.source_offset, target = t.target_offset;
    __asm__ volatile(
        "movw %[source_segment], %%es\n\t"
        "xorl %%eax, %%eax\n\t"
        "xorl %%edx, %%edx\n\t"
        "movw %[source_rows], %%bx\n\t"
        "movw $8, %%cx\n"
        "1:\n\t"
        "shldl $8, %%eax, %%edx\n\t"
        "shll $8, %%eax\n\t"
        "decw %%bx\n\t"
        "js 2f\n\t"
        "movb %%es:(%%si), %%al\n\t"
        "addw %[source_stride], %%si\n"
        "2:\n\t"
        "loop 1b\n\t"
        ".irp reg, edx, eax\n\t"
        "movl %%\\reg, %%ecx\n\t"
        "shrl $7, %%ecx\n\t"
        "xorl %%\\reg, %%ecx\n\t"
        "andl $0x00AA00AA, %%ecx\n\t"
        "xorl %%ecx, %%\\reg\n\t"
        "shll $7, %%ecx\n\t"
        "xorl %%ecx, %%\\reg\n\t"
        "movl %%\\reg, %%ecx\n\t"
        "shrl $14, %%ecx\n\t"
        "xorl %%\\reg, %%ecx\n\t"
        "andl $0x0000CCCC, %%ecx\n\t"
        "xorl %%ecx, %%\\reg\n\t"
        "shll $14, %%ecx\n\t"
        "xorl %%ecx, %%\\reg\n\t"
        ".endr\n\t"
        "movl %%eax, %%ecx\n\t"
        "shrl $4, %%ecx\n\t"
        "xorl %%edx, %%ecx\n\t"
        "andl $0x0F0F0F0F, %%ecx\n\t"
        "xorl %%ecx, %%edx\n\t"
        "shll $4, %%ecx\n\t"
        "xorl %%ecx, %%eax\n\t"
        "movw %[target_segment], %%es\n\t"
        "movw %[target_rows], %%cx\n"
        "3:\n\t"
        "shldl $8, %%edx, %%ebx\n\t"
        "shldl $8, %%eax, %%edx\n\t"
        "shll $8, %%eax\n\t"
        "movb %%bl, %%es:(%%di)\n\t"
        "addw %[target_stride], %%di\n\t"
        "loop 3b"
        : "+S"(source), "+D"(target)
        : [source_segment] "m"(t.source_segment), [source_stride] "m"(t.source_stride),
          [source_rows] "m"(t.source_rows), [target_segment] "m"(t.target_segment),
          [target_stride] "m"(t.target_stride), [target_rows] "m"(t.target_rows)
        : "eax", "ebx", "ecx", "edx", "cc", "memory");
  }

  // Both pairs operations keep ES on the segment for their whole run.
  void far_fill_word_pairs(uint16_t segment, uint16_t offset, uint16_t count, int16_t first,
                           int16_t second) {
    if (count == 0) return;
    const uint32_t pair = static_cast<uint16_t>(first) | uint32_t{static_cast<uint16_t>(second)}
                                                             << 16;
    // Four pairs a pass; the count's low two bits first, a pair at a time.
    __asm__ volatile(
        "movw %[segment], %%es\n\t"
        "movw %%cx, %%dx\n\t"
        "andw $3, %%dx\n\t"
        "jz 1f\n"
        "0:\n\t"
        "movl %[pair], %%es:(%%di)\n\t"
        "addw $4, %%di\n\t"
        "decw %%dx\n\t"
        "jnz 0b\n"
        "1:\n\t"
        "shrw $2, %%cx\n\t"
        "jz 3f\n"
        "2:\n\t"
        "movl %[pair], %%es:(%%di)\n\t"
        "movl %[pair], %%es:4(%%di)\n\t"
        "movl %[pair], %%es:8(%%di)\n\t"
        "movl %[pair], %%es:12(%%di)\n\t"
        "addw $16, %%di\n\t"
        "loop 2b\n"
        "3:"
        : "+D"(offset), "+c"(count)
        : [segment] "r"(segment), [pair] "r"(pair)
        : "dx", "cc", "memory");
  }
  uint32_t far_read_word_pair(uint16_t segment, uint16_t offset) const {
    uint32_t pair;
    __asm__ volatile("movw %1, %%es\n\tmovl %%es:(%2), %0"
                     : "=r"(pair)
                     : "r"(segment), "b"(offset)
                     : "memory");
    return pair;
  }
  // AX holds the high word, then the answer: few registers, so that the
  // callers keep theirs.
  bool far_widen_word_pair(uint16_t segment, uint16_t offset, int16_t from, int16_t to) {
    uint16_t empty;
    __asm__ volatile(
        "movw %[segment], %%es\n\t"
        "movw %%es:2(%%bx), %%ax\n\t"
        "cmpw %%ax, %%es:(%%bx)\n\t"
        "jg 3f\n\t"
        "cmpw %%es:(%%bx), %[from]\n\t"
        "jge 1f\n\t"
        "movw %[from], %%es:(%%bx)\n"
        "1:\n\t"
        "cmpw %%ax, %[to]\n\t"
        "jle 2f\n\t"
        "movw %[to], %%es:2(%%bx)\n"
        "2:\n\t"
        "xorw %%ax, %%ax\n\t"
        "jmp 4f\n"
        "3:\n\t"
        "movw %[from], %%es:(%%bx)\n\t"
        "movw %[to], %%es:2(%%bx)\n\t"
        "movw $1, %%ax\n"
        "4:"
        : "=&a"(empty)
        : [segment] "r"(segment), "b"(offset), [from] "r"(from), [to] "r"(to)
        : "cc", "memory");
    return empty != 0;
  }

  ImagePlaces image_places() const {
    return {offset_of(image_paragraphs), offset_of(image_entry_table), offset_of(image_sign_on)};
  }

  uint16_t code_segment() const {
    uint16_t cs;
    // out: CS, the paragraph the code runs at.
    __asm__("movw %%cs, %0" : "=r"(cs));
    return cs;
  }

 private:
  using VideoByte = volatile __seg_gs uint8_t;
  static VideoByte& video(uint16_t offset) {
    return *reinterpret_cast<VideoByte*>(static_cast<uintptr_t>(offset));
  }
  static uint16_t offset_of(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
  }
  // in: DX the index port, AL the index, AH the value. One word OUT: the bus writes its low byte
  // (the index) to the port, then its high byte (the value) to the port after it, as two byte OUTs
  // would.
  static void out_pair(uint16_t port, uint8_t index, uint8_t value) {
    __asm__ volatile("outw %%ax, %%dx"
                     :
                     : "a"(static_cast<uint16_t>(index | value << 8)), "d"(port)
                     : "memory");
  }
  // in: AX, BX and DX as the service wants them; out: the same, as the
  // BIOS leaves them (no service used here returns anything).
  static void int10(uint16_t ax, uint16_t bx, uint16_t dx) {
    __asm__ volatile("int $0x10" : "+a"(ax), "+b"(bx), "+d"(dx) : : "cc", "memory");
  }
};

static_assert(PcPlatform<Pc>, "the 16-bit Pc provides every operation of the seam");

}  // namespace egadrv
