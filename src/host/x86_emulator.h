#pragma once

// What the x86 CPU's units share about the emulator: its error check, the
// PC's addresses and the callbacks the emulator calls back into.

#include <unicorn/unicorn.h>

#include <string>

#include "host/hex_text.h"
#include "host/x86_cpu.h"

namespace egadrv::host::x86 {

constexpr uint32_t kVideoBase = 0xA0000;
constexpr uint32_t kVideoSize = 0x10000;
constexpr uint32_t kRomBase = 0xB0000;
// Above 1 MiB the first 64 KiB appear again (FFFF:0010 is 0000:0000), as
// on a PC with the A20 line off and as pcmodel::Memory wraps.
constexpr uint32_t kHighMemoryBase = 0x100000;
constexpr uint32_t kHighMemorySize = 0x10000;
constexpr uint8_t kHlt = 0xF4;
constexpr uint8_t kPushf = 0x9C;
constexpr uint8_t kIntOpcode = 0xCD;

inline uint32_t linear(uint16_t segment, uint16_t offset) {
  return pcmodel::Memory::linear(segment, offset);
}

// The offset within `segment` of a linear address: what IP holds there.
inline uint16_t offset_in(uint16_t segment, uint64_t address) {
  return static_cast<uint16_t>(address - (uint32_t{segment} << 4));
}

inline void check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw CpuFault(std::string(what) + ": " + uc_strerror(err));
}

}  // namespace egadrv::host::x86

namespace egadrv::host {

// The emulator's callbacks, with the CPU behind their user data. Each runs
// its work through guarded(): an exception must not unwind through the
// emulator's own frames, so whatever a callback throws (a fault of this
// CPU, an error of the machine behind it, memory refused) stops the
// emulation, and far_call rethrows it once the emulator has returned. After
// the first, callbacks do nothing more: the instruction that was running
// may still make accesses before the emulator stops. A callback that finds
// a fault throws it (CpuFault) or calls X86Cpu::fault.
struct X86Cpu::Hooks {
  template <class Body>
  static void guarded(void* user, Body&& body) {
    auto* cpu = static_cast<X86Cpu*>(user);
    if (cpu->pending_) return;
    try {
      body(*cpu);
    } catch (...) {
      cpu->stop(std::current_exception());
    }
  }

  // x86_memory_map.cpp: the video window, byte by byte.
  static uint64_t video_read(uc_engine*, uint64_t offset, unsigned size, void* user);
  static void video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user);
  // x86_hooks.cpp: ports, interrupts, blocks of code entered, counting.
  static void port_out(uc_engine*, uint32_t port, int size, uint32_t value, void* user);
  static uint32_t port_in(uc_engine*, uint32_t port, int size, void* user);
  static void interrupt(uc_engine* uc, uint32_t vector, void* user);
  static void block(uc_engine* uc, uint64_t address, uint32_t size, void* user);
  static void count(uc_engine*, uint64_t, uint32_t, void* user);
  static bool unmapped(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user);
  // x86_faults.cpp: an older processor's flags, for tests.
  static void older_flags(uc_engine*, uint64_t address, uint32_t, void* user);
};

}  // namespace egadrv::host
