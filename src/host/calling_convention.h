#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/cpu.h"

namespace egadrv::host {

// The registers a host hands the driver for its call number `call_number`
// with the stack at ss:sp: distinctive values that change from call to call
// (DS, ES, FS, GS, BP, SI, DI, the high halves of ESI, EDI and EBP, the
// direction flag set), so that a register the driver fails to restore shows.
Registers caller_registers(uint32_t call_number, uint16_t ss, uint16_t sp);

// What messages call a call: "slot 21 (oval)", or "driver_init" without a
// slot.
std::string call_label(std::optional<uint8_t> slot);

// Throws HostError, naming the slot (or driver_init, without one), when a
// call that started with `before` and returned with `after` broke the
// calling convention: SP not at `sp_after` (its arguments not removed
// exactly), or a register the driver must give back changed.
void check_convention(std::optional<uint8_t> slot, const Registers& before, const Registers& after,
                      uint16_t sp_after);

}  // namespace egadrv::host
