/*
 * Carries a far call from the host's stack to the operation it names. The target selects either
 * driver_init, whose one argument is a far pointer, or a row of the entry table; for a slot the
 * row says how many arguments to read, where each lies and which function to run on them. The
 * words are gathered into a SlotArgs, and the function's DX:AX result goes back unchanged.
 * Removing the arguments is left to the caller, who learns their size from
 * far_entry_argument_bytes.
 */
#include "driver/frame/far_entry.h"

#include "driver/driver.h"
#include "driver/frame/driver_init.h"
#include "driver/frame/entry_table.h"
#include "driver/interface/argument_stack.h"

namespace egadrv {

// The stack is only read here, through Pc and with offsets that wrap within ss. A target that is
// neither the init entry nor a slot runs nothing and returns 0.
SlotReturn run_far_entry(Driver& d, uint16_t target, uint16_t ss, uint16_t args) {
  Pc& pc = d.pc;
  // The init entry has no row in the table, so its far pointer is read by hand, offset word first
  // and segment word 2 bytes above it. The paragraphs it returns fill AX and leave DX 0.
  if (target == far_entry_init)
    return driver_init(d, FarPtr{pc.peek16(ss, static_cast<uint16_t>(args + far_offset_word)),
                                 pc.peek16(ss, static_cast<uint16_t>(args + far_segment_word))});
  // The range must be tested on the full 16 bits before the cast below: a target of 256 would
  // narrow to 0 and run slot 0.
  if (target >= slot_count) return 0;
  const SlotInfo& info = slot_info(static_cast<uint8_t>(target));
  // The array is left uninitialised on purpose: the loop sets the first arg_count entries, and the
  // slot function reads no others.
  SlotArgs a;
  for (uint8_t i = 0; i < info.arg_count; ++i) {
    // Arguments are numbered in push order while args points at the last one pushed. For two plain
    // words, argument 0 is read at args + 2 and argument 1 at args.
    const uint16_t at = static_cast<uint16_t>(args + slot_argument_offset(info, i));
    a.value[i] = pc.peek16(ss, at);
    // A far pointer takes a second word, its segment, placed in the high half as FarArg expects:
    // B800:0010 becomes 0xB8000010.
    if (is_far(info.args[i].kind))
      a.value[i] |= uint32_t{pc.peek16(ss, static_cast<uint16_t>(at + far_segment_word))} << 16;
  }
  return info.function(d, a);
}

// For a slot this is two bytes for each argument word, so no_op with its three words gives 6. The
// init entry takes one far pointer, two words, hence the fixed 4.
uint16_t far_entry_argument_bytes(uint16_t target) {
  if (target == far_entry_init) return 4;
  return static_cast<uint16_t>(2 * slot_info(static_cast<uint8_t>(target)).words);
}

}  // namespace egadrv
