#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

inline constexpr uint8_t max_slot_args = 8;

// The arguments of one slot call, one entry per argument in the host's
// order; a far pointer keeps its offset in the low and its segment in the
// high half. Only the slot's own entries are set, and only they are read:
// the rest are left as they are, so that a call costs no clearing.
struct SlotArgs {
  uint32_t value[max_slot_args];

  uint16_t word(uint8_t i) const { return static_cast<uint16_t>(value[i]); }
  int16_t sword(uint8_t i) const { return static_cast<int16_t>(value[i]); }
  uint8_t flag(uint8_t i) const { return static_cast<uint8_t>(value[i]); }
  FarPtr far(uint8_t i) const {
    return FarPtr{static_cast<uint16_t>(value[i]), static_cast<uint16_t>(value[i] >> 16)};
  }
};

// A slot's result: AX in the low half, DX in the high half (a far pointer
// result is DX:AX = segment:offset; a byte result is AL).
using SlotReturn = uint32_t;

inline constexpr SlotReturn far_result(FarPtr p) {
  return (static_cast<uint32_t>(p.segment) << 16) | p.offset;
}

}  // namespace egadrv
