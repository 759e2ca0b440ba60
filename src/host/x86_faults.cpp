// What stops a call of the x86 CPU besides its return, and where the code
// stood when it stopped.

#include <exception>
#include <string>

#include "host/x86_emulator.h"

namespace egadrv::host {

using namespace x86;

namespace {

std::string bytes_text(size_t bytes) {
  if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string logs_full_message(size_t limit) {
  return "the run's records (trace, DOS and BIOS calls, printed text) passed their bound of " +
         bytes_text(limit);
}

void X86Cpu::stop(std::exception_ptr error) {
  if (!pending_) pending_ = std::move(error);
  uc_emu_stop(uc_);
}

void X86Cpu::fault(std::string message) {
  stop(std::make_exception_ptr(CpuFault(std::move(message))));
}

void X86Cpu::check_trace() const {
  if (machine_.trace.enabled() && machine_.logs_full())
    throw CpuFault(logs_full_message(machine_.log_limit));
}

// Counts a DOS or BIOS service of this call, and refuses one past the bound
// or one that would find the run's records full.
bool X86Cpu::service_allowed(uint32_t& calls, const char* what) {
  if (++calls > kServiceLimit) {
    const auto at = static_cast<uint16_t>(reg16(UC_X86_REG_IP) - 2);
    fault("more than " + std::to_string(kServiceLimit) + " " + what +
          " calls in one call (int at " + far_address_text(reg16(UC_X86_REG_CS), at) + ")");
    return false;
  }
  if (machine_.logs_full()) {
    fault(logs_full_message(machine_.log_limit));
    return false;
  }
  return true;
}

// EIP once the emulator has returned holds the offset in CS when the code
// returned, halted or faulted in a callback; when the emulator stopped the
// code on its own (the instruction bound reached, memory the PC does not
// have), it holds the linear address of the instruction it stopped at. A
// value past 16 bits, or one that lies inside CS's 64 KiB as a linear
// address, is taken as linear: the host loads images above the first
// 64 KiB (CS >= 1000h), where no offset can be read so.
uint16_t X86Cpu::stop_offset(uint16_t cs) const {
  uint32_t eip = 0;
  uc_reg_read(uc_, UC_X86_REG_EIP, &eip);
  const uint32_t base = uint32_t{cs} << 4;
  if (eip > 0xFFFF || (eip >= base && eip - base <= 0xFFFF))
    return static_cast<uint16_t>(eip - base);
  return static_cast<uint16_t>(eip);
}

// The emulator ends a call at a HLT, with IP past it.
bool X86Cpu::halted_at(uint16_t cs, uint16_t ip) const {
  return machine_.memory.read8(cs, static_cast<uint16_t>(ip - 1)) == kHlt;
}

void X86Cpu::emulate_flags_of(FlagsOf processor) {
  flags_of_ = processor;
  if (processor == FlagsOf::i386 || older_flags_hook_ != 0) return;
  const uint32_t begin = linear(image_.segment, 0);
  uc_hook hook;
  check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::older_flags), this,
                    begin, uint64_t{begin} + image_.bytes - 1),
        "hooking code");
  older_flags_hook_ = hook;
  uc_ctl_remove_cache(uc_, begin, uint64_t{begin} + image_.bytes);
}

// The word each PUSHF leaves is changed before the next instruction runs.
void X86Cpu::Hooks::older_flags(uc_engine*, uint64_t address, uint32_t, void* user) {
  guarded(user, [&](X86Cpu& cpu) {
    pcmodel::Memory& memory = cpu.machine_.memory;
    if (cpu.pushf_ran_) {
      const uint16_t ss = cpu.reg16(UC_X86_REG_SS), sp = cpu.reg16(UC_X86_REG_SP);
      // An 8086 or 80186 reads bits 12-15 as set; an 80286 in real mode
      // reads bits 12-14 (IOPL, NT) as clear.
      const uint16_t flags = memory.read16(ss, sp);
      memory.write16(ss, sp,
                     cpu.flags_of_ == FlagsOf::i8086 ? static_cast<uint16_t>(flags | 0xF000)
                                                     : static_cast<uint16_t>(flags & 0x0FFF));
    }
    cpu.pushf_ran_ = memory.data()[address & (pcmodel::Memory::kSize - 1)] == kPushf;
  });
}

}  // namespace egadrv::host
