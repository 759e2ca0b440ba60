#pragma once

#include <cstddef>

#include "pcmodel/bios.h"
#include "pcmodel/dos.h"
#include "pcmodel/ega_adapter.h"
#include "pcmodel/memory.h"
#include "pcmodel/trace.h"

namespace egadrv::pcmodel {

// One emulated PC: memory, adapter, DOS and BIOS sharing one trace.
struct Machine {
  Trace trace;
  Memory memory;
  EgaAdapter adapter{trace};
  Dos dos{memory, trace};
  Bios bios{adapter, trace};

  // The run's records: the trace, the DOS and BIOS call logs and the
  // console, in bytes. The hosts refuse to let them grow past log_limit
  // (a slot that loops on a service or on video memory would otherwise
  // take all the memory there is).
  static constexpr size_t kDefaultLogLimit = size_t{64} << 20;
  size_t log_limit = kDefaultLogLimit;
  size_t log_bytes() const {
    return trace.events().size() * sizeof(TraceEvent) + dos.calls().size() * sizeof(Dos::Call) +
           dos.console().size() + bios.calls().size() * sizeof(Bios::Call);
  }
  bool logs_full() const { return log_bytes() > log_limit; }

  Machine() = default;
  // Everything as when the machine was made, without giving its memory back.
  void power_on() {
    trace.set_enabled(false);
    trace.clear();
    memory.clear();
    adapter.power_on();
    dos.power_on();
    bios.power_on();
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
};

}  // namespace egadrv::pcmodel
