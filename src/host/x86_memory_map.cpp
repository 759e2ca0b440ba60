/*
 * Lays the machine's memory out in the emulator's address space and carries accesses to the video
 * window over to the adapter. Ordinary accesses touch the mapped bytes directly, while those in
 * the window arrive in the two callbacks as offsets from its start. An address past the last
 * mapping ends in the unmapped-memory hook.
 */
#include "host/x86_emulator.h"

namespace egadrv::host {

using namespace x86;

uint64_t X86Cpu::Hooks::video_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
  uint64_t value = 0;
  guarded(user, [&](X86Cpu& cpu) {
    // Lowest address first, into the lowest bits: a word read at 10h puts offset 11h's byte in
    // bits 8-15.
    for (unsigned i = 0; i < size; ++i)
      value |= uint64_t{cpu.machine_.adapter.read(static_cast<uint16_t>(offset + i))} << (8 * i);
    // Reached only when the whole access succeeded, since an exception from the adapter skips it.
    cpu.video_accesses_ += size;
    cpu.check_trace();
  });
  return value;
}

void X86Cpu::Hooks::video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value,
                                void* user) {
  guarded(user, [&](X86Cpu& cpu) {
    for (unsigned i = 0; i < size; ++i)
      cpu.machine_.adapter.write(static_cast<uint16_t>(offset + i),
                                 static_cast<uint8_t>(value >> (8 * i)));
    cpu.video_accesses_ += size;
    cpu.check_trace();
  });
}

void X86Cpu::map_memory() {
  uint8_t* bytes = machine_.memory.data();
  check(uc_mem_map_ptr(uc_, 0, kVideoBase, UC_PROT_ALL, bytes), "mapping memory");
  check(uc_mmio_map(uc_, kVideoBase, kVideoSize, Hooks::video_read, this, Hooks::video_write, this),
        "mapping video memory");
  check(uc_mem_map_ptr(uc_, kRomBase, pcmodel::Memory::kSize - kRomBase, UC_PROT_ALL,
                       bytes + kRomBase),
        "mapping memory");
  // 64 KiB is enough: the highest address 16-bit offsets can form, FFFF:FFFF, is linear 10FFEFh.
  check(uc_mem_map_ptr(uc_, kHighMemoryBase, kHighMemorySize, UC_PROT_ALL, bytes),
        "mapping memory");
}

}  // namespace egadrv::host
