// An access to memory the PC does not have is named at the instruction that
// made it, wherever it lies in its block of code and whatever addressing it
// uses, although the emulator leaves IP at the block's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cpu.h"
#include "host/x86_cpu.h"
#include "pcmodel/machine.h"

namespace egadrv::host {
namespace {

TEST(X86FaultSite, NamesTheInstructionThatReachedTheMissingMemory) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;  // ends in RETF; never gets there
    std::string message;
  };
  const Case cases[] = {
      {"a load through EBX after two other instructions",
       {0x90, 0x66, 0xBB, 0x00, 0x00, 0x30, 0x00, 0x67, 0x8A, 0x03,
        0xCB},  // nop; mov ebx; mov al,[ebx]
       "read memory the PC does not have at 1000:0007"},
      {"a store through SIB and disp8 after a load that succeeded",
       {0x8B, 0x17,                           // mov dx, [bx]
        0x66, 0xB9, 0x00, 0x00, 0x30, 0x00,   // mov ecx, 300000h
        0x67, 0x89, 0x44, 0x51, 0x08, 0xCB},  // mov [ecx+edx*2+8], ax
       "wrote memory the PC does not have at 1000:0008"},
      {"a load with a segment override",
       {0x66, 0xBE, 0x00, 0x00, 0x40, 0x00,   // mov esi, 400000h
        0x64, 0x66, 0x67, 0x8B, 0x06, 0xCB},  // mov eax, fs:[esi]
       "read memory the PC does not have at 1000:0006"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pcmodel::Machine machine;
    machine.memory.load(pcmodel::Memory::linear(0x1000, 0), c.code.data(), c.code.size());
    X86Cpu cpu(machine, X86CodeRegion{0x1000, static_cast<uint32_t>(c.code.size())});
    Registers regs;
    regs.ss = 0x2000;
    regs.sp = 0xFFF0;
    regs.ds = 0x3000;
    regs.fs = 0x4000;
    try {
      cpu.far_call(0x1000, 0, regs);
      ADD_FAILURE() << "no fault";
    } catch (const CpuFault& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace egadrv::host
