/*
 * Moves register values between the Registers structure and the emulator. A call's registers are
 * loaded in full, upper halves included, and stored back the same way, except that CS comes in
 * separately and is not stored. The 16-bit accessors also serve the callbacks while the guest is
 * running.
 */
#include "host/x86_emulator.h"

namespace egadrv::host {

namespace {

// The order must match the local arrays in load_registers and store_registers, and the indexes of
// Registers::high.
constexpr int kWordRegisters[8] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                                   UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP};

}  // namespace

uint16_t X86Cpu::reg16(int reg) const {
  // Zeroed and 32 bits wide, because the emulator writes 2 or 4 bytes depending on the register
  // asked for.
  uint32_t value = 0;
  uc_reg_read(uc_, reg, &value);
  return static_cast<uint16_t>(value);
}

// Only for 16-bit registers: given a 32-bit one, the emulator would read past `value`.
void X86Cpu::set_reg16(int reg, uint16_t value) {
  uc_reg_write(uc_, reg, &value);
}

void X86Cpu::load_registers(uint16_t cs, const Registers& regs) {
  const uint16_t low[8] = {regs.ax, regs.bx, regs.cx, regs.dx, regs.si, regs.di, regs.bp, regs.sp};
  for (int i = 0; i < 8; ++i) {
    // A high half of 1234h with AX 5678h loads EAX as 12345678h.
    const uint32_t value = (uint32_t{regs.high[i]} << 16) | low[i];
    uc_reg_write(uc_, kWordRegisters[i], &value);
  }
  set_reg16(UC_X86_REG_DS, regs.ds);
  set_reg16(UC_X86_REG_ES, regs.es);
  set_reg16(UC_X86_REG_SS, regs.ss);
  set_reg16(UC_X86_REG_FS, regs.fs);
  set_reg16(UC_X86_REG_GS, regs.gs);
  set_reg16(UC_X86_REG_CS, cs);
  const uint32_t eflags = uint32_t{regs.flags} | 0x0002;  // bit 1 always reads as set
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &eflags);
}

void X86Cpu::store_registers(Registers& regs) const {
  uint16_t* out[8] = {&regs.ax, &regs.bx, &regs.cx, &regs.dx,
                      &regs.si, &regs.di, &regs.bp, &regs.sp};
  for (int i = 0; i < 8; ++i) {
    uint32_t value = 0;
    uc_reg_read(uc_, kWordRegisters[i], &value);
    *out[i] = static_cast<uint16_t>(value);
    regs.high[i] = static_cast<uint16_t>(value >> 16);
  }
  regs.ds = reg16(UC_X86_REG_DS);
  regs.es = reg16(UC_X86_REG_ES);
  regs.ss = reg16(UC_X86_REG_SS);
  regs.fs = reg16(UC_X86_REG_FS);
  regs.gs = reg16(UC_X86_REG_GS);
  regs.flags = reg16(UC_X86_REG_EFLAGS);
}

}  // namespace egadrv::host
