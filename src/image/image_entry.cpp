// The parts of the genuine image that only it has: its one Driver, the far
// entries through which a DOS host reaches it, and the bytes the loader and
// the host read at fixed places. The rest of the image is src/driver,
// compiled for the 16-bit target.

#include <stdint.h>

#include "driver/driver.h"
#include "driver/frame/adapter_description.h"
#include "driver/frame/far_entry.h"
#include "driver/interface/slot_list.h"

namespace egadrv {

template <uint16_t size>
struct FixedText {
  char bytes[size];
};

template <uint16_t size, uint16_t length>
constexpr FixedText<size> fixed_text(const char (&text)[length]) {
  static_assert(length <= size);
  FixedText<size> fixed{};
  for (uint16_t i = 0; i < length; ++i)
    fixed.bytes[i] = text[i];
  return fixed;
}

namespace {

// Constant-initialised: the image runs no constructor when it is loaded.
constinit Pc pc;
constinit Driver driver{pc};

// The notice driver_init prints, in its 80-byte place in the code segment.
[[gnu::used, gnu::section(".image.notice")]] constinit const FixedText<80> notice =
    fixed_text<80>(sign_on_notice);

}  // namespace
}  // namespace egadrv

// The text the description pointer at offset 3 leads to.
extern "C" [[gnu::used]] constinit const egadrv::FixedText<sizeof egadrv::adapter_description>
    image_description =
        egadrv::fixed_text<sizeof egadrv::adapter_description>(egadrv::adapter_description);

// Called by the far-entry code below on the driver's own stack, with DS = SS
// = the driver's segment; the caller's arguments are still on its stack.
extern "C" [[gnu::used]] uint32_t image_enter(uint16_t target, uint16_t caller_ss, uint16_t args) {
  return egadrv::run_far_entry(egadrv::driver, target, caller_ss, args);
}

// Each slot's far entry pushes its number, runs the common entry code and
// returns removing its argument words. Slots that share an operation (46 and
// 48) share the first one's entry.
// clang-format off
#define EGADRV_ENTRY_STUB(number, name, function, result, words, args) \
  ".ifndef entry_" #function "\n"                                     \
  "entry_" #function ":\n"                                            \
  "  pushw $" #number "\n"                                            \
  "  callw image_entry_common\n"                                      \
  "  lretw $2*" #words "\n"                                           \
  ".endif\n"
#define EGADRV_ENTRY_WORD(number, name, function, result, words, args) \
  "  .word entry_" #function "\n"
// clang-format on
#define EGADRV_NO_ARG(kind, name)

// The header the loader and the host read: a near jump to the init entry at
// offset 0, then the far pointer to the adapter description, whose segment
// word (0 here) the loader's one fix-up turns into the load paragraph.
// After the notice, at 0x57, the image tells tools where its own parts lie:
// its private stack and its end.
__asm__(
    ".section .image.head,\"a\",@progbits\n"
    ".globl image_start\n"
    "image_start:\n"
    "  .byte 0xE9\n"
    "  .word image_init_entry - . - 2\n"
    "  .long image_description\n"

    ".section .image.info,\"a\",@progbits\n"
    "  .word image_stack_bottom, image_stack_top, image_end\n"

    ".section .image.entry,\"ax\",@progbits\n"
    "image_init_entry:\n"
    "  pushw $0xFFFF\n"
    "  callw image_entry_common\n"
    "  lretw $4\n" EGADRV_SLOT_LIST(EGADRV_ENTRY_STUB, EGADRV_NO_ARG)

    // Common entry: on the caller's stack lie, from SP up, the near return
    // into the stub, the entry's number, the far return and the arguments.
    // Everything the caller had is saved there (all 32-bit registers, the
    // flags, DS and ES), the driver's own stack is taken, and on the way
    // back only AX and DX carry the result.
    "image_entry_common:\n"
    "  pushfw\n"
    "  pushal\n"
    "  pushw %ds\n"
    "  pushw %es\n"
    "  movw %sp, %bp\n"  // 0 es, 2 ds, 4..35 pushal, 36 flags, 38 stub, 40 number, 42 far return
    "  movw %cs, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ss, image_caller_ss\n"
    "  movl %esp, image_caller_esp\n"
    "  movzwl 40(%bp), %ecx\n"
    "  leaw 46(%bp), %dx\n"
    "  movzwl %dx, %edx\n"
    "  movw %ss, %bx\n"
    "  movzwl %bx, %ebx\n"
    "  movw %ax, %ss\n"
    "  movl $image_stack_top, %esp\n"
    "  cld\n"
    "  pushl %edx\n"
    "  pushl %ebx\n"
    "  pushl %ecx\n"
    "  calll image_enter\n"
    "  movw image_caller_ss, %ss\n"
    "  movl image_caller_esp, %esp\n"
    "  movw %ax, 32(%bp)\n"  // the caller's AX and DX get the result
    "  shrl $16, %eax\n"
    "  movw %ax, 24(%bp)\n"
    "  popw %es\n"
    "  popw %ds\n"
    "  popal\n"
    "  popfw\n"
    "  retw $2\n"

    ".section .image.table,\"a\",@progbits\n" EGADRV_SLOT_LIST(EGADRV_ENTRY_WORD, EGADRV_NO_ARG)

        ".section .bss.image_caller,\"aw\",@nobits\n"
        "image_caller_ss: .word 0\n"
        "image_caller_esp: .long 0\n"
        ".text\n");
