#pragma once

#include <cstdint>
#include <string>

#include "host/cpu.h"

namespace egadrv::host {

// The registers a host hands the driver for its call number `call_number`
// with the stack at ss:sp: distinctive values that change from call to call
// (DS, ES, FS, GS, BP, SI, DI, the high halves of ESI, EDI and EBP, the
// direction flag set), so that a register the driver fails to restore shows.
Registers caller_registers(uint32_t call_number, uint16_t ss, uint16_t sp);

// Throws HostError, naming `label`, when a call that started with `before`
// and returned with `after` broke the calling convention: SP not at
// `sp_after` (its arguments not removed exactly), or a register the driver
// must give back changed.
void check_convention(const std::string& label, const Registers& before, const Registers& after,
                      uint16_t sp_after);

}  // namespace egadrv::host
