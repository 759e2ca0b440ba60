#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace egadrv::host {

// The CPU could not carry out a call: nothing of the driver at the target,
// code that does not return the way a slot must, or a CPU exception.
class CpuFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message for a machine whose records (Machine::log_bytes) passed
// `limit`: both CPUs and the host stop a call with it.
std::string logs_full_message(size_t limit);

// The caller's registers around a far call. A slot returns its result in AX
// (AL) or DX:AX and may change BX, CX and the flags but the direction flag;
// it leaves SS:SP above its arguments, and DS, ES, FS, GS, BP, SI, DI, the
// direction flag and the high halves of ESI, EDI, EBP and ESP as the caller
// left them.
struct Registers {
  static constexpr uint16_t kDirectionFlag = 0x0400;
  static constexpr uint16_t kInterruptFlag = 0x0200;

  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t bp = 0;
  uint16_t sp = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
  uint16_t ss = 0;
  uint16_t fs = 0;
  uint16_t gs = 0;
  uint16_t flags = 0;
  // The high halves of EAX, EBX, ECX, EDX, ESI, EDI, EBP, ESP, in that order.
  uint16_t high[8] = {};
};

// Where every far call returns to: a HLT in the BIOS data area's
// inter-application bytes (0040:00F0, linear 0x4F0), which nothing in the
// emulated PC uses. Both CPUs push this address, so the stack a slot sees is
// the same on either.
inline constexpr uint16_t kReturnSegment = 0x0040;
inline constexpr uint16_t kReturnOffset = 0x00F0;

// What runs the driver's code. The host pushes the arguments on the stack at
// SS:SP and asks for a far call; the CPU pushes the return address, runs the
// code at (cs, ip) until its far return, and leaves the registers as the
// code left them.
class Cpu {
 public:
  virtual ~Cpu() = default;
  virtual void far_call(uint16_t cs, uint16_t ip, Registers& regs) = 0;
};

}  // namespace egadrv::host
