#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/cpu.h"
#include "pcmodel/machine.h"

struct uc_struct;

namespace egadrv::host {

// The bytes of a loaded image, as the CPU knows them: code may only run
// inside them.
struct X86CodeRegion {
  uint16_t segment = 0;
  uint32_t bytes = 0;
};

// Runs genuine 16-bit x86 code (a 386 in real mode, on Unicorn) over the
// same emulated PC the model CPU uses:
// - memory is pcmodel::Memory's own bytes, mapped into the emulator, so
//   both see one and the same memory; the guest's accesses bypass Memory's
//   read and write logs;
// - the video window A000:0000..FFFF goes through EgaAdapter::read/write
//   byte by byte, so its latches, counters and trace see every access;
// - IN/OUT go to EgaAdapter::out (a read of any port gives 0xFF);
// - int 10h and int 21h go to Bios and Dos, with the carry flag as DOS's
//   failure signal; any other interrupt, and every CPU exception, is a
//   CpuFault naming it and its CS:IP;
// - code may only be fetched from the image's bytes; a jump elsewhere is a
//   CpuFault.
// A call ends when the code returns to the return address (see cpu.h); a
// call that has not returned after instruction_limit() blocks of code
// (straight runs ending in a jump, each at least one instruction), that
// halts, that asks for more than kServiceLimit DOS or BIOS services, or
// that finds the machine's records at their bound (Machine::log_limit) is a
// CpuFault. Whatever the machine throws while the guest runs (from the
// adapter, DOS, the BIOS, or memory refused) stops the call and comes out
// of far_call as it was thrown.
class X86Cpu : public Cpu {
 public:
  static constexpr uint64_t kDefaultInstructionLimit = 100'000'000;
  // The driver makes at most 6 DOS and 2 BIOS calls in one slot.
  static constexpr uint32_t kServiceLimit = 1000;

  X86Cpu(pcmodel::Machine& machine, X86CodeRegion image);
  ~X86Cpu() override;
  X86Cpu(const X86Cpu&) = delete;
  X86Cpu& operator=(const X86Cpu&) = delete;

  void far_call(uint16_t cs, uint16_t ip, Registers& regs) override;

  uint64_t instruction_limit() const { return instruction_limit_; }
  void set_instruction_limit(uint64_t limit) { instruction_limit_ = limit; }

  // Instruction counting, off by default: on, every guest instruction goes
  // through a hook (slow; for benchmarks).
  void set_instruction_counting(bool on);
  bool instruction_counting() const { return count_hook_ != 0; }
  // Instructions executed by the last call, and by all calls while counting.
  uint64_t last_call_instructions() const { return last_call_instructions_; }
  uint64_t counted_instructions() const { return instructions_; }
  // While counting, also how often each byte offset of the image began an
  // instruction (one entry per image byte), for estimates that weigh each
  // instruction by its own cost; cleared by set_instruction_profile(true).
  void set_instruction_profile(bool on);
  std::span<const uint64_t> instruction_profile() const { return profile_; }

  // Bytes read or written in the video window by the guest so far.
  uint64_t video_accesses() const { return video_accesses_; }

  // The image's private stack, [bottom, top) as offsets in the image's
  // segment, when the host knows where it lies; empty otherwise.
  void set_private_stack(uint16_t bottom, uint16_t top);
  std::span<const uint8_t> private_stack() const;

  X86CodeRegion image() const { return image_; }

  // For tests of code that tells processors apart: PUSHF in the image
  // leaves FLAGS as an 8086 or an 80286 in real mode would show them (a
  // code hook on the image while on).
  enum class FlagsOf { i386, i8086, i80286 };
  void emulate_flags_of(FlagsOf processor);

 private:
  struct Hooks;

  // x86_faults.cpp: what stops a call, and where it stopped.
  void stop(std::exception_ptr error);
  void fault(std::string message);
  void check_trace() const;
  bool service_allowed(uint32_t& calls, const char* what);
  uint16_t stop_offset(uint16_t cs) const;
  // x86_fault_site.cpp: the instruction from `ip` on that reached `address`.
  uint16_t fault_site(uint16_t cs, uint16_t ip, uint64_t address) const;
  bool halted_at(uint16_t cs, uint16_t ip) const;
  // x86_memory_map.cpp, x86_hooks.cpp: the emulator's memory and callbacks.
  void map_memory();
  void install_hooks();
  // x86_code_cache.cpp: retranslating the bytes the host changed.
  void flush_if_code_changed();
  void remember_code();
  // x86_services.cpp: int 21h and int 10h, served through the registers.
  void unknown_service(const char* interrupt, uint8_t function);
  void dos_service();
  void bios_service();
  bool carry_out(bool failed);
  // x86_registers.cpp: Registers in and out of the emulator.
  uint16_t reg16(int reg) const;
  void set_reg16(int reg, uint16_t value);
  void load_registers(uint16_t cs, const Registers& regs);
  void store_registers(Registers& regs) const;

  pcmodel::Machine& machine_;
  X86CodeRegion image_;
  uc_struct* uc_ = nullptr;
  size_t count_hook_ = 0;
  uint64_t instruction_limit_ = kDefaultInstructionLimit;
  uint64_t blocks_left_ = 0;  // of the running call, before it is stopped
  // The linear address of the running call's first access to memory the PC
  // does not have, when it made one.
  std::optional<uint64_t> unmapped_at_;
  uint64_t instructions_ = 0;
  uint64_t last_call_instructions_ = 0;
  uint64_t video_accesses_ = 0;
  uint16_t stack_bottom_ = 0;
  uint16_t stack_top_ = 0;
  // The image's bytes as the last call left them: what the host changes
  // between calls, the emulator translates afresh.
  std::vector<uint8_t> code_seen_;
  std::vector<uint64_t> profile_;
  bool profiling_ = false;
  // What stopped the running call from inside a callback.
  std::exception_ptr pending_;
  uint32_t dos_calls_ = 0;
  uint32_t bios_calls_ = 0;
  FlagsOf flags_of_ = FlagsOf::i386;
  size_t older_flags_hook_ = 0;
  bool pushf_ran_ = false;

  friend struct Hooks;
};

}  // namespace egadrv::host
