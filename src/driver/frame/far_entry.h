#pragma once

#include <stdint.h>

#include "driver/interface/slot_args.h"

namespace egadrv {

struct Driver;

// What a far call into the image lands on: the init entry, or slot 0..51.
inline constexpr uint16_t far_entry_init = 0xFFFF;

// Runs the init entry or a slot on the argument words its caller pushed,
// read from the caller's stack: the word pushed last lies at ss:args, the
// first argument's highest word furthest up. Returns DX:AX.
SlotReturn run_far_entry(Driver& d, uint16_t target, uint16_t ss, uint16_t args);

// The bytes of arguments the entry removes on its return.
uint16_t far_entry_argument_bytes(uint16_t target);

}  // namespace egadrv
