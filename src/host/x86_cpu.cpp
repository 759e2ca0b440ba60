#include "host/x86_cpu.h"

#include <exception>
#include <utility>

#include "host/x86_emulator.h"

namespace egadrv::host {

using namespace x86;

X86Cpu::X86Cpu(pcmodel::Machine& machine, X86CodeRegion image) : machine_(machine), image_(image) {
  check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "cannot start the x86 emulator");
  try {
    map_memory();
    install_hooks();
  } catch (...) {
    uc_close(uc_);
    throw;
  }
}

X86Cpu::~X86Cpu() {
  uc_close(uc_);
}

void X86Cpu::set_instruction_profile(bool on) {
  profiling_ = on;
  profile_.assign(on ? image_.bytes : 0, 0);
}

void X86Cpu::set_private_stack(uint16_t bottom, uint16_t top) {
  stack_bottom_ = bottom;
  stack_top_ = top;
}

std::span<const uint8_t> X86Cpu::private_stack() const {
  if (stack_top_ <= stack_bottom_) return {};
  return std::span<const uint8_t>(machine_.memory.bytes())
      .subspan(linear(image_.segment, stack_bottom_), stack_top_ - stack_bottom_);
}

void X86Cpu::far_call(uint16_t cs, uint16_t ip, Registers& regs) {
  pcmodel::Memory& memory = machine_.memory;
  memory.write8(kReturnSegment, kReturnOffset, kHlt);
  flush_if_code_changed();

  regs.sp = static_cast<uint16_t>(regs.sp - 4);
  memory.write16(regs.ss, regs.sp, kReturnOffset);
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + 2), kReturnSegment);

  load_registers(cs, regs);

  pending_ = nullptr;
  pushf_ran_ = false;
  dos_calls_ = bios_calls_ = 0;
  const uint64_t counted_before = instructions_;
  // In 16-bit mode Unicorn takes linear addresses, and stops before
  // executing the instruction at the return address.
  // The bound counts blocks entered, each at least one instruction: the
  // emulator's own instruction count would hook every instruction.
  blocks_left_ = instruction_limit_ + 1;
  unmapped_at_.reset();
  const uc_err err = uc_emu_start(uc_, linear(cs, ip), linear(kReturnSegment, kReturnOffset), 0, 0);
  last_call_instructions_ = instructions_ - counted_before;
  remember_code();
  if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));

  const uint16_t end_cs = reg16(UC_X86_REG_CS);
  uint16_t end_ip = stop_offset(end_cs);
  if ((err == UC_ERR_READ_UNMAPPED || err == UC_ERR_WRITE_UNMAPPED) && unmapped_at_)
    end_ip = fault_site(end_cs, end_ip, *unmapped_at_);
  if (err != UC_ERR_OK) {
    const char* what = err == UC_ERR_INSN_INVALID     ? "invalid opcode (exception 6)"
                       : err == UC_ERR_FETCH_UNMAPPED ? "jumped outside memory"
                       : err == UC_ERR_READ_UNMAPPED  ? "read memory the PC does not have"
                       : err == UC_ERR_WRITE_UNMAPPED ? "wrote memory the PC does not have"
                                                      : uc_strerror(err);
    throw CpuFault(std::string(what) + " at " + far_address_text(end_cs, end_ip));
  }
  if (end_cs != kReturnSegment || end_ip != kReturnOffset) {
    if (halted_at(end_cs, end_ip))
      throw CpuFault("HLT at " + far_address_text(end_cs, static_cast<uint16_t>(end_ip - 1)) +
                     ": the code halted instead of returning");
    throw CpuFault("code called at " + far_address_text(cs, ip) + " did not return within " +
                   std::to_string(instruction_limit_) + " instructions (stopped at " +
                   far_address_text(end_cs, end_ip) + ")");
  }

  store_registers(regs);
}

}  // namespace egadrv::host

// Unicorn 2.0.1 leaks one 512-byte bitmap (its record of which bytes of a
// page hold translated code) when the guest keeps writing into a page that
// holds its code, as an image whose data lie beside its code does. Under
// LeakSanitizer that one known leak is suppressed, by its function's name
// and nothing broader, so that it does not turn a good run into a failure
// (status 1 at exit).
#if defined(__SANITIZE_ADDRESS__)
#define EGADRV_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define EGADRV_LEAK_CHECKED 1
#endif
#endif
#ifdef EGADRV_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tb_invalidate_phys_page_fast_x86_64\n";
}
// The table of suppressions used would go to standard error, which the
// tool's own tests compare.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
