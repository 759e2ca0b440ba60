#pragma once

#include <stdint.h>

#include "driver/interface/slot_args.h"
#include "driver/interface/slot_kinds.h"

namespace egadrv {

struct Driver;

inline constexpr uint8_t slot_count = 52;

struct SlotArg {
  ArgKind kind;
  const char* name;
};

using SlotFunction = SlotReturn (*)(Driver&, const SlotArgs&);

struct SlotInfo {
  uint8_t number;
  const char* name;
  ResultKind result;
  uint8_t words;  // argument words; the slot removes twice as many bytes
  uint8_t arg_count;
  SlotArg args[max_slot_args];
  SlotFunction function;
};

// The one table of the 52 slots, slot 0 first (numbers from 52 on give slot 0).
const SlotInfo& slot_info(uint8_t number);

// The first slot that runs the same operation as `number` (46 for 48):
// slots that share an operation share one entry offset.
uint8_t slot_code_owner(uint8_t number);

// Where argument i of slot `info` lies on the stack at its entry, in bytes
// above the lowest argument word (driver/interface/argument_stack.h).
uint16_t slot_argument_offset(const SlotInfo& info, uint8_t i);

}  // namespace egadrv
