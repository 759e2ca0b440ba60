#pragma once

#include <cstdint>
#include <stdexcept>

namespace egadrv::host {

// The CPU could not carry out a call: nothing of the driver at the target,
// or code that does not return the way a slot must.
class CpuFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Registers {
  uint16_t ax = 0;
  uint16_t dx = 0;
  uint16_t ss = 0;
  uint16_t sp = 0;
};

// What runs the driver's code. The host pushes the arguments on the stack at
// SS:SP and asks for a far call; the CPU pushes the return address, runs the
// code at (cs, ip) until its far return, and leaves AX, DX and SP as the code
// left them.
class Cpu {
 public:
  virtual ~Cpu() = default;
  virtual void far_call(uint16_t cs, uint16_t ip, Registers& regs) = 0;
};

}  // namespace egadrv::host
