#pragma once

// What a workload costs on a real 386 with an 8-bit ISA EGA: the CPU's
// clocks for the instructions it executed (each weighed by its published
// count) and the bus time of the adapter accesses it makes, under stated
// assumptions about the machine.

#include <cstdint>
#include <span>
#include <string>

namespace egadrv::bench {

struct WorkloadRun;

struct PcAssumptions {
  const char* name;       // "386DX-25"
  double cpu_mhz;         // the 386's clock
  unsigned wait_states;   // per memory data reference, ordinary RAM
  bool bus_16_bit;        // an SX: a doubleword reference takes two bus cycles
  double isa_mhz;         // the expansion bus clock
  double ega_access_isa;  // ISA clocks per byte read or written in video memory
  double port_write_isa;  // ISA clocks per byte written to an adapter port
};

// A 386DX at 25 MHz on a 32-bit board with one wait state and an ISA bus at
// 25/3 MHz; a 386SX at 16 MHz with no wait states and an ISA bus at 8 MHz.
// Both with an 8-bit EGA: about 8 bus clocks per video byte (the adapter
// adds wait states to the 6 of a plain 8-bit memory cycle) and 6 per port
// byte (an 8-bit I/O cycle with its default wait state).
extern const PcAssumptions dx25;
extern const PcAssumptions sx16;

struct CpuClocks {
  uint64_t clocks = 0;
  uint64_t instructions = 0;
  uint64_t unknown = 0;  // executed instructions the timing table does not know
};

// The clocks of the profiled instructions: each instruction's count, plus
// "+m" (the next instruction's components) after every taken transfer, plus
// the machine's wait states per memory reference and the second bus cycle
// of a doubleword on a 16-bit bus. A conditional jump's taken share is
// what its fall-through instruction did not get.
CpuClocks cpu_clocks(std::span<const uint64_t> profile, std::span<const uint8_t> code,
                     const PcAssumptions& pc);

struct Estimate {
  double cpu_ms = 0;
  double bus_ms = 0;
  double total_ms() const { return cpu_ms + bus_ms; }
};

Estimate estimate(const WorkloadRun& run, const PcAssumptions& pc);

}  // namespace egadrv::bench
