#pragma once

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
