/*
 * Turns per-offset execution counts into milliseconds. cpu_clocks times each executed instruction
 * with i386_timing and adds the penalties for taken transfers and memory. estimate divides that
 * sum by the CPU clock and prices adapter accesses separately at ISA speed.
 */
#include "cost_model/cost_model.h"

#include <algorithm>

#include "cost_model/i386_timing.h"
#include "workloads/workload_catalogue.h"

namespace egadrv::bench {

const PcAssumptions dx25{"386DX-25", 25.0, 1, false, 25.0 / 3, 8, 6};
const PcAssumptions sx16{"386SX-16", 16.0, 0, true, 8.0, 8, 6};

CpuClocks cpu_clocks(std::span<const uint64_t> profile, std::span<const uint8_t> code,
                     const PcAssumptions& pc) {
  CpuClocks c;
  auto count_at = [&](size_t at) -> uint64_t { return at < profile.size() ? profile[at] : 0; };
  auto components_at = [&](size_t at) -> uint64_t {
    return at < code.size() ? i386_timing(code.data(), code.size(), at).components : 3;
  };
  for (size_t at = 0; at < profile.size(); ++at) {
    const uint64_t n = profile[at];
    if (n == 0) continue;
    bool known = true;
    const I386Timing t = i386_timing(code.data(), code.size(), at, &known);
    c.instructions += n;
    if (!known) c.unknown += n;
    const size_t next = at + t.length;
    uint64_t taken = 0;
    if (t.conditional) {
      // With 10 runs of a jump and 4 of the next instruction, 6 count as taken. The target's own
      // count caps this, since every taken jump runs the target.
      const uint64_t fell = std::min(n, count_at(next));
      taken = n - fell;
      if (t.target) taken = std::min(taken, count_at(*t.target));
    } else if (t.transfer) {
      taken = n;
    }
    // Indirect and far transfers have no static target, so 3 components are assumed.
    const uint64_t m = t.target ? components_at(*t.target) : 3;
    c.clocks += (n - taken) * t.clocks;
    c.clocks += taken * ((t.conditional ? t.clocks_taken : t.clocks) + m);
    c.clocks += n * t.memory_refs * pc.wait_states;
    if (pc.bus_16_bit) c.clocks += n * t.dword_refs * (2 + pc.wait_states);
  }
  return c;
}

Estimate estimate(const WorkloadRun& run, const PcAssumptions& pc) {
  Estimate e;
  const CpuClocks c = cpu_clocks(run.profile, run.code, pc);
  // MHz times 1000 is clocks per millisecond.
  e.cpu_ms = double(c.clocks) / (pc.cpu_mhz * 1000.0);
  const double isa_clocks =
      double(run.accesses()) * pc.ega_access_isa + double(run.port_writes) * pc.port_write_isa;
  e.bus_ms = isa_clocks / (pc.isa_mhz * 1000.0);
  return e;
}

}  // namespace egadrv::bench
