#pragma once

#include <stdint.h>

#include "driver/interface/slot_kinds.h"

namespace egadrv {

// Where a slot's arguments lie on the stack when it is entered. The caller
// pushes them first to last: a word as one word, a far pointer as one 32-bit
// value, its segment word at the higher address and its offset word at the
// lower. The stack grows down, so the last argument lies lowest, right above
// the far return address, and the first one highest:
//
//   higher addresses   first argument
//                      ...
//                      last argument      <- argument_stack_offset(.., last) = 0
//   lower addresses    far return address (offset, then segment above it)
//
// Every reader and writer of a slot's stack (the model and the genuine far
// entries, the host) places argument i by this one rule.
inline constexpr uint16_t far_offset_word = 0;   // a far pointer's offset word, from its start
inline constexpr uint16_t far_segment_word = 2;  // and its segment word above it

// The bytes from the lowest argument word up to argument i's lowest word,
// for a slot whose `count` arguments are of the kinds `kinds`, in push order.
inline constexpr uint16_t argument_stack_offset(const ArgKind* kinds, uint8_t count, uint8_t i) {
  uint16_t bytes = 0;
  for (uint8_t k = static_cast<uint8_t>(i + 1); k < count; ++k)
    bytes = static_cast<uint16_t>(bytes + 2 * arg_words(kinds[k]));
  return bytes;
}

}  // namespace egadrv
