#include <string>

#include "host/x86_emulator.h"

#include "pc/bios_video.h"
#include "pc/dos_services.h"

namespace egadrv::host {

using namespace x86;

namespace {

const char* exception_name(uint32_t vector) {
  switch (vector) {
    case 0:
      return "divide error";
    case 1:
      return "debug exception";
    case 3:
      return "breakpoint";
    case 4:
      return "overflow";
    case 5:
      return "bound range exceeded";
    case 6:
      return "invalid opcode";
    case 7:
      return "no coprocessor";
    case 8:
      return "double fault";
    case 12:
      return "stack fault";
    case 13:
      return "general protection fault";
    default:
      return "CPU exception";
  }
}

}  // namespace

// A word or doubleword OUT or IN reaches its bytes at consecutive ports. A
// port the PC does not answer (the adapter's PortError) is a fault naming
// it, the value and the instruction's address, and stops the emulation.
void X86Cpu::Hooks::port_out(uc_engine*, uint32_t port, int size, uint32_t value, void* user) {
  guarded(user, [&](X86Cpu& cpu) {
    try {
      for (int i = 0; i < size; ++i)
        cpu.machine_.adapter.out(static_cast<uint16_t>(port + i),
                                 static_cast<uint8_t>(value >> (8 * i)));
    } catch (const pcmodel::PortError& e) {
      cpu.fault(e.what() +
                (" at " + far_address_text(cpu.reg16(UC_X86_REG_CS), cpu.reg16(UC_X86_REG_IP))));
      return;
    }
    cpu.check_trace();
  });
}

uint32_t X86Cpu::Hooks::port_in(uc_engine*, uint32_t port, int size, void* user) {
  uint32_t value = 0;
  guarded(user, [&](X86Cpu& cpu) {
    try {
      for (int i = 0; i < size; ++i)
        value |= uint32_t{cpu.machine_.adapter.in(static_cast<uint16_t>(port + i))} << (8 * i);
    } catch (const pcmodel::PortError& e) {
      cpu.fault(e.what() +
                (" at " + far_address_text(cpu.reg16(UC_X86_REG_CS), cpu.reg16(UC_X86_REG_IP))));
      return;
    }
    cpu.check_trace();
  });
  return value;
}

void X86Cpu::Hooks::interrupt(uc_engine*, uint32_t vector, void* user) {
  guarded(user, [&](X86Cpu& cpu) {
    // For `int n` the emulator reports the address after the instruction;
    // for an exception, the faulting instruction. The bytes before the
    // reported address tell the two apart.
    const uint16_t cs = cpu.reg16(UC_X86_REG_CS);
    const uint16_t ip = cpu.reg16(UC_X86_REG_IP);
    const pcmodel::Memory& memory = cpu.machine_.memory;
    const auto int_ip = static_cast<uint16_t>(ip - 2);
    const bool int_instruction = memory.read8(cs, int_ip) == kIntOpcode &&
                                 memory.read8(cs, static_cast<uint16_t>(ip - 1)) == vector;
    if (int_instruction && vector == dos_interrupt) {
      cpu.dos_service();
    } else if (int_instruction && vector == bios_video_interrupt) {
      cpu.bios_service();
    } else if (int_instruction) {
      cpu.fault("int " + hex_h(vector & 0xFF, 2) + " at " + far_address_text(cs, int_ip) +
                ": not a service of this PC");
    } else {
      cpu.fault(std::string(exception_name(vector)) + " (exception " + std::to_string(vector) +
                ") at " + far_address_text(cs, ip));
    }
  });
}

// Called as each block of code is entered, wherever it lies: a block of
// the image counts towards the call's bound; one that begins outside the
// image, or runs past its end, is a fault naming the first address outside
// (the block is not run). The return address lies outside too: the
// emulator stops there once its block is entered. One call per block rather
// than per instruction keeps the image's code free of per-instruction hooks.
void X86Cpu::Hooks::block(uc_engine* uc, uint64_t address, uint32_t size, void* user) {
  auto* cpu = static_cast<X86Cpu*>(user);
  const uint64_t begin = linear(cpu->image_.segment, 0), end = begin + cpu->image_.bytes;
  if (address >= begin && address + size <= end) [[likely]] {
    if (--cpu->blocks_left_ == 0) uc_emu_stop(uc);
    return;
  }
  if (address == linear(kReturnSegment, kReturnOffset)) return;
  guarded(user, [&](X86Cpu& cpu) {
    const uint16_t cs = cpu.reg16(UC_X86_REG_CS);
    const uint64_t outside = address >= begin && address < end ? end : address;
    cpu.fault("jumped outside the image, to " + far_address_text(cs, offset_in(cs, outside)));
  });
}

// Notes where the call reached memory the PC does not have; the emulator
// then stops it with an error.
bool X86Cpu::Hooks::unmapped(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user) {
  auto* cpu = static_cast<X86Cpu*>(user);
  if (!cpu->unmapped_at_) cpu->unmapped_at_ = address;
  return false;
}

void X86Cpu::Hooks::count(uc_engine*, uint64_t address, uint32_t, void* user) {
  auto* cpu = static_cast<X86Cpu*>(user);
  ++cpu->instructions_;
  if (cpu->profiling_) [[unlikely]] {
    const uint64_t at = address - linear(cpu->image_.segment, 0);
    if (at < cpu->profile_.size()) ++cpu->profile_[at];
  }
}

void X86Cpu::install_hooks() {
  uc_hook hook;
  check(
      uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(Hooks::interrupt), this, 1, 0),
      "hooking interrupts");
  check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Hooks::port_out), this, 1, 0,
                    UC_X86_INS_OUT),
        "hooking OUT");
  check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Hooks::port_in), this, 1, 0,
                    UC_X86_INS_IN),
        "hooking IN");
  check(uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(Hooks::block), this, 1, 0),
        "hooking code");
  check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_READ_UNMAPPED | UC_HOOK_MEM_WRITE_UNMAPPED,
                    reinterpret_cast<void*>(Hooks::unmapped), this, 1, 0),
        "hooking memory");
}

void X86Cpu::set_instruction_counting(bool on) {
  if (on == instruction_counting()) return;
  if (on) {
    uc_hook hook;
    check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::count), this, 1, 0),
          "hooking code");
    count_hook_ = hook;
  } else {
    uc_hook_del(uc_, count_hook_);
    count_hook_ = 0;
  }
  // The emulator builds its code hooks into the blocks it translates: the
  // blocks translated before must go for the change to reach them.
  check(uc_ctl_flush_tlb(uc_), "flushing translations");
}

}  // namespace egadrv::host
