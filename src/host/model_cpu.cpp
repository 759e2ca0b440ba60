/*
 * Carries out a far call into the loaded image by running compiled C++ in place of the code there.
 * The image's bytes still steer the call: its jumps lead to an entry offset, the offset selects
 * the operation, and the return instruction found there must remove as many bytes as the operation
 * takes. A mismatch at any of these steps throws CpuFault.
 */
#include "host/model_cpu.h"

#include <cstdio>
#include <string>

#include "driver/frame/entry_table.h"
#include "driver/frame/far_entry.h"
#include "host/hex_text.h"
#include "host/image_layout.h"

namespace egadrv::host {
namespace {

constexpr uint8_t kNearJump = 0xE9;
constexpr uint8_t kFarReturn = 0xCB;
constexpr uint8_t kFarReturnPopping = 0xCA;
constexpr int kMaxJumps = 4;

}  // namespace

ModelCpu::ModelCpu(pcmodel::Machine& machine, uint16_t load_segment)
    : machine_(machine), load_segment_(load_segment), pc_(machine), driver_(pc_) {
  pc_.set_image(load_segment,
                ImagePlaces{paragraphs_needed, image_entry_table_offset, image_sign_on_offset});
}

void ModelCpu::far_call(uint16_t cs, uint16_t ip, Registers& regs) {
  pcmodel::Memory& memory = machine_.memory;
  if (cs != load_segment_) throw CpuFault("no driver code at " + far_address_text(cs, ip));
  for (int jumps = 0; memory.read8(cs, ip) == kNearJump; ++jumps) {
    if (jumps == kMaxJumps) throw CpuFault("jump loop at " + far_address_text(cs, ip));
    // The displacement counts from the end of the 3-byte jump and wraps at 16 bits: at offset 0 a
    // word of 0x01FD leads to 0x0200, and 0xFFFD leads a jump back to itself, which the limit
    // above catches.
    ip = static_cast<uint16_t>(ip + 3 + memory.read16(cs, static_cast<uint16_t>(ip + 1)));
  }

  // The return address, as a far call pushes it.
  regs.sp = static_cast<uint16_t>(regs.sp - 4);
  memory.write16(regs.ss, regs.sp, kReturnOffset);
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + 2), kReturnSegment);

  // Slot k's code lies at a fixed cell (slot_code_offset): the cell an
  // offset falls on names the slot, which must own the code there.
  uint16_t target = far_entry_init;
  if (ip != image_init_code_offset) {
    const uint16_t from_base = static_cast<uint16_t>(ip - image_slot_code_base);
    const uint16_t cell = static_cast<uint16_t>(from_base / image_slot_code_cell);
    // The lower bound is needed because from_base wraps when ip lies below the base. A slot that
    // shares another's code owns no cell, so a call to its own cell is refused.
    const bool owned = ip >= image_slot_code_base && from_base % image_slot_code_cell == 0 &&
                       cell < slot_count && slot_code_owner(static_cast<uint8_t>(cell)) == cell;
    if (!owned) throw CpuFault("no driver code at " + far_address_text(cs, ip));
    target = cell;
  }
  const SlotReturn result =
      run_far_entry(driver_, target, regs.ss, static_cast<uint16_t>(regs.sp + 4));
  const uint16_t removed = far_entry_argument_bytes(target);

  const uint8_t opcode = memory.read8(cs, ip);
  uint16_t popped;
  if (opcode == kFarReturn) {
    popped = 0;
  } else if (opcode == kFarReturnPopping) {
    popped = memory.read16(cs, static_cast<uint16_t>(ip + 1));
  } else {
    throw CpuFault("driver code at " + far_address_text(cs, ip) + " does not end in a far return");
  }
  if (popped != removed)
    throw CpuFault("driver code at " + far_address_text(cs, ip) + " returns removing " +
                   std::to_string(popped) + " bytes, its operation takes " +
                   std::to_string(removed));
  // Drops the return address and the arguments together: with SP at 0x0100 before the call and 6
  // argument bytes, it ends at 0x0106.
  regs.sp = static_cast<uint16_t>(regs.sp + 4 + popped);
  regs.ax = static_cast<uint16_t>(result);
  regs.dx = static_cast<uint16_t>(result >> 16);
}

}  // namespace egadrv::host
