#pragma once

#include <cstdint>

#include "driver/driver.h"
#include "host/cpu.h"
#include "pcmodel/machine.h"

namespace egadrv::host {

// Runs the driver compiled into this process. A far call lands on a code
// cell of the loaded image: the CPU follows the near jump at the image's
// first byte, finds which operation the cell belongs to, runs it on the
// arguments it reads from the stack, and then carries out the far return
// written in the cell, which removes the arguments.
class ModelCpu : public Cpu {
 public:
  ModelCpu(pcmodel::Machine& machine, uint16_t load_segment);

  void far_call(uint16_t cs, uint16_t ip, Registers& regs) override;

  Driver& driver() { return driver_; }

 private:
  pcmodel::Machine& machine_;
  uint16_t load_segment_;
  Pc pc_;
  Driver driver_;
};

}  // namespace egadrv::host
