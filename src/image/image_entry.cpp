// The parts of the genuine image that only it has: its one Driver, the far
// entries through which a DOS host reaches it, and the bytes the loader and
// the host read at fixed places. The rest of the image is src/driver,
// compiled for the 16-bit target.

#include <stdint.h>

#include "driver/driver.h"
#include "driver/frame/driver_init.h"
#include "driver/frame/entry_table.h"
#include "driver/interface/adapter_description.h"
#include "driver/interface/argument_stack.h"
#include "driver/interface/slot_list.h"
#include "driver/interface/slots.h"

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
// The Pc has no state, so its byte lies past the load module too.
[[gnu::section(".image.scratch")]] constinit Pc pc;
constinit Driver driver{pc};

}  // namespace

// Past the load module's end (src/image/image.ld): the file does not carry
// them. Each is written before it is read.
[[gnu::section(".image.scratch")]] constinit TextBuffer TextState::buffer;
[[gnu::section(".image.scratch")]] constinit uint8_t CursorState::arrow_mask_rows[arrow_height][2];
[[gnu::section(".image.scratch")]] constinit uint8_t CursorState::arrow_image_rows[arrow_height][2];

namespace {

// The notice driver_init prints, in its 80-byte place in the code segment.
[[gnu::used, gnu::section(".image.notice")]] constinit const FixedText<80> notice =
    fixed_text<80>(sign_on_notice);

}  // namespace
}  // namespace egadrv

// Where the caller's stack stood when it called: the far entries keep it
// here (ESP, then SS, as lss reads them) while the driver runs on its own.
// Every entry writes it before it reads it, so it lies past the load module.
struct CallerStack {
  uint32_t esp;
  uint16_t ss;
};
extern "C" [[gnu::section(".image.scratch")]] constinit CallerStack image_caller = {0, 0};

namespace egadrv {
namespace {

// The caller's stack from its SP up holds the four segment registers the
// entry saved, the entry's near return address, the far return address and
// then the arguments, the first one highest.
inline constexpr uint8_t caller_arguments_offset = 14;

// The word `offset` bytes above the caller's SP, read through FS, which the
// far entry points at the caller's stack. The 16-bit addressing of the
// instruction wraps the offset within the caller's stack segment.
template <uint8_t offset>
[[gnu::always_inline]] inline uint16_t caller_word(uint16_t sp) {
  uint16_t value;
  __asm__("movw %%fs:%c1(%2), %0" : "=r"(value) : "i"(offset), "b"(sp));
  return value;
}

// A slot's argument kinds in the host's order, for reading them in place.
struct ArgList {
  uint8_t count = 0;
  ArgKind kinds[max_slot_args] = {};
};
template <class... Kinds>
constexpr ArgList arg_list(int, Kinds... kinds) {
  ArgList list;
  ((list.kinds[list.count++] = kinds), ...);
  return list;
}

template <ArgList list, uint8_t i = 0>
[[gnu::always_inline]] inline void take_arguments(SlotArgs& a, uint16_t sp) {
  if constexpr (i < list.count) {
    constexpr uint8_t at = static_cast<uint8_t>(caller_arguments_offset +
                                                argument_stack_offset(list.kinds, list.count, i));
    if constexpr (is_far(list.kinds[i]))
      a.value[i] = (uint32_t{caller_word<at + far_segment_word>(sp)} << 16) |
                   caller_word<at + far_offset_word>(sp);
    else
      a.value[i] = caller_word<at>(sp);
    take_arguments<list, i + 1>(a, sp);
  }
}

}  // namespace
}  // namespace egadrv

// One function per slot row, called by that slot's far entry on the driver's
// own stack (DS = SS = the driver's segment): it reads the slot's arguments
// where the caller pushed them, first argument from the top, and runs the
// slot. The shared routine leaves the caller's SP in ECX, the register of
// a third argument, so the function takes it from there rather than from
// memory; the first two are unused.
// A slot without a result returns nothing and leaves AX as its operation
// did: AX is not kept by any slot, and nothing of it is a result there.
#define EGADRV_ARG_KIND(kind, name) , egadrv::ArgKind::kind
#define EGADRV_SLOT_RETURN_none void
#define EGADRV_SLOT_RETURN_word egadrv::SlotReturn
#define EGADRV_SLOT_RETURN_byte egadrv::SlotReturn
#define EGADRV_SLOT_RETURN_far egadrv::SlotReturn
#define EGADRV_IMAGE_SLOT(number, name, result, words, args)                                   \
  extern "C" [[gnu::used]] EGADRV_SLOT_RETURN_##result image_slot_##number(uint32_t, uint32_t, \
                                                                           uint16_t sp) {      \
    egadrv::SlotArgs a;                                                                        \
    egadrv::take_arguments<egadrv::arg_list(0 args)>(a, sp);                                   \
    return static_cast<EGADRV_SLOT_RETURN_##result>(egadrv::slot_##name(egadrv::driver, a));   \
  }
EGADRV_SLOT_LIST(EGADRV_IMAGE_SLOT, EGADRV_ARG_KIND)
#undef EGADRV_IMAGE_SLOT
#undef EGADRV_SLOT_RETURN_none
#undef EGADRV_SLOT_RETURN_word
#undef EGADRV_SLOT_RETURN_byte
#undef EGADRV_SLOT_RETURN_far
#undef EGADRV_ARG_KIND

extern "C" [[gnu::used]] egadrv::SlotReturn image_slot_init(uint32_t, uint32_t, uint16_t sp) {
  constexpr uint8_t at = egadrv::caller_arguments_offset;
  return egadrv::driver_init(
      egadrv::driver, egadrv::FarPtr{egadrv::caller_word<at + egadrv::far_offset_word>(sp),
                                     egadrv::caller_word<at + egadrv::far_segment_word>(sp)});
}

// Each far entry (one per slot operation; 46 and 48 share the first one's)
// is three instructions: it names its slot's function in AX (a word move,
// three bytes shorter than one into EAX), calls the one shared run-a-slot
// routine, and returns removing the arguments (for a far pointer result,
// after moving its segment from EAX's high half to DX).
// The shared routine saves DS, ES, FS and GS on the caller's stack, points
// FS at the caller's stack (where the slot's function reads the arguments;
// loaded with the caller's SS from the kept SS:ESP, one instruction that
// also leaves the caller's ESP in ECX for the function),
// DS at the driver's segment and GS at video memory, takes the driver's own
// stack (clang addresses locals through all of ESP and reaches them through
// DS, so SS = DS and ESP's high half is zero), runs the function and comes
// back to the caller's stack; it widens AX to the EAX of the near call.
// The driver's segment is one word the loader
// fixes up, which also makes the own stack's far pointer, so DS and SS:ESP
// are each loaded in one instruction. AX, or AL, or DX:AX carry the result;
// BX, CX and the other flags are not kept, everything else is: the driver's
// code changes neither SI, DI, BP (the compiler keeps them for its callers)
// nor the direction flag (it has no string instructions).
// clang-format off
#define EGADRV_RESULT_none ""
#define EGADRV_RESULT_word ""
#define EGADRV_RESULT_byte ""
#define EGADRV_RESULT_far "  movl %eax, %edx\n  shrl $16, %edx\n"
#define EGADRV_FAR_ENTRY(label, function, words, result)        \
  label ":\n"                                                  \
  "  movw $" function ", %ax\n"                                \
  "  callw image_run_slot\n"                                   \
  result                                                       \
  ".if " #words "\n"                                           \
  "  lretw $2*" #words "\n"                                    \
  ".else\n"                                                    \
  "  lretw\n"                                                  \
  ".endif\n"
#define EGADRV_RUN_SLOT                                        \
  "image_run_slot:\n"                                          \
  "  pushw %ds\n"                                              \
  "  pushw %es\n"                                              \
  "  pushw %fs\n"                                              \
  "  pushw %gs\n"                                              \
  "  movw %cs:image_segment, %ds\n"                            \
  "  movw image_video_segment, %gs\n"                          \
  "  movl %esp, image_caller\n"                                \
  "  movw %ss, image_caller+4\n"                               \
  "  lfsl image_caller, %ecx\n"                                \
  "  lssl image_own_stack, %esp\n"                             \
  "  movzwl %ax, %eax\n"                                       \
  "  calll *%eax\n"                                            \
  "  lssl image_caller, %esp\n"                                \
  "  popw %gs\n"                                               \
  "  popw %fs\n"                                               \
  "  popw %es\n"                                               \
  "  popw %ds\n"                                               \
  "  retw\n"
#define EGADRV_ENTRY_STUB(number, name, result, words, args) \
  ".ifndef entry_" #name "\n"                                \
  EGADRV_FAR_ENTRY("entry_" #name, "image_slot_" #number, words, EGADRV_RESULT_##result) \
  ".endif\n"                                                 \
  ".set entry_slot_" #number ", entry_" #name "\n"
// The table's words in slot order, whatever the order of the list's rows:
// word k is entry_slot_k, for each of the slot_count slots.
static_assert(egadrv::slot_count == 52, "the table below repeats its word 52 times");
#define EGADRV_ENTRY_TABLE                                     \
  ".altmacro\n"                                               \
  ".macro image_entry_word k\n"                               \
  "  .word entry_slot_\\k\n"                                  \
  ".endm\n"                                                   \
  ".set image_entry_k, 0\n"                                   \
  ".rept 52\n"                                               \
  "  image_entry_word %image_entry_k\n"                       \
  "  .set image_entry_k, image_entry_k + 1\n"                 \
  ".endr\n"                                                   \
  ".noaltmacro\n"
// clang-format on
#define EGADRV_NO_ARG(kind, name)

// The init entry first makes sure it runs on a 386 or later, in
// instructions an 8086 carries out as written (everything after it uses
// 32-bit registers, which an 8086 or 286 would take for other
// instructions). It loads FLAGS with bits 12-14 set and bit 15 clear and
// reads them back: an 8086 or 80186 shows bits 12-15 all set, an 80286 in
// real mode all clear, a 386 as loaded. The caller's flags are restored
// before the outcome is acted on. On an older processor the entry prints
// its notice through DOS and returns 0 paragraphs without touching the
// LoadRequest, the driver's memory block or anything else: a host sees no
// interface code.
// clang-format off
#define EGADRV_PROCESSOR_TEST                                     \
  "image_older_processor:\n"                                      \
  "  pushw %ds\n"                                                 \
  "  pushw %cs\n"                                                 \
  "  popw %ds\n"                                                  \
  "  movw $image_older_processor_notice, %dx\n"                   \
  "  movb $0x09, %ah\n"                                           \
  "  int $0x21\n"                                                 \
  "  popw %ds\n"                                                  \
  "  xorw %ax, %ax\n"                                             \
  "  lretw $4\n"                                                  \
  ".pushsection .rodata.image_older_processor,\"a\",@progbits\n"  \
  "image_older_processor_notice:\n"                               \
  "  .ascii \"egadrv: needs a 386 or later\\r\\n$\"\n"            \
  ".popsection\n"                                                 \
  "image_init_entry:\n"                                           \
  "  pushfw\n"                                                    \
  "  movw $0x7000, %ax\n"                                         \
  "  pushw %ax\n"                                                 \
  "  popfw\n"                                                     \
  "  pushfw\n"                                                    \
  "  popw %ax\n"                                                  \
  "  popfw\n"                                                     \
  "  andb $0xF0, %ah\n"                                           \
  "  cmpb $0x70, %ah\n"                                           \
  "  jne image_older_processor\n"
// clang-format on

// The header the loader and the host read: a near jump to the init entry at
// offset 0, then the far pointer to the adapter description, whose segment
// word (0 here) the loader's one fix-up turns into the load paragraph. It
// leads to the one copy the banner prints too (adapter_description, named
// here by its linkage name).
// After the notice, at 0x57, the image tells tools where its own parts lie:
// its private stack (past the load module's end) and the module's end.
__asm__(
    ".section .image.head,\"a\",@progbits\n"
    ".globl image_start\n"
    "image_start:\n"
    "  .byte 0xE9\n"
    "  .word image_init_entry - . - 2\n"
    "  .long _ZN6egadrv19adapter_descriptionE\n"

    ".section .image.info,\"a\",@progbits\n"
    "  .word image_stack_bottom, image_stack_top, image_module_end, image_segment\n"

    // The driver's own stack as lss reads it, then the driver's segment,
    // which the loader fixes up; and the video segment, for one-instruction
    // loads into segment registers.
    ".section .data.image_far,\"aw\",@progbits\n"
    "image_own_stack:\n"
    "  .long image_stack_top\n"
    "image_segment:\n"
    "  .word 0\n"
    ".section .rodata.image_video,\"a\",@progbits\n"
    "image_video_segment:\n"
    "  .word 0xA000\n"

    ".section .image.entry,\"ax\",@progbits\n" EGADRV_PROCESSOR_TEST EGADRV_FAR_ENTRY(
        "image_init_386", "image_slot_init", 2, EGADRV_RESULT_word)
        EGADRV_SLOT_LIST(EGADRV_ENTRY_STUB, EGADRV_NO_ARG) EGADRV_RUN_SLOT

    ".section .image.table,\"a\",@progbits\n" EGADRV_ENTRY_TABLE

    ".text\n");
