#pragma once

#include <stdint.h>

#include "driver/interface/slot_args.h"

namespace egadrv {

struct Driver;

inline constexpr uint8_t slot_count = 52;

enum class ArgKind : uint8_t {
  word,         // a 16-bit value
  flag,         // a 16-bit word of which only the low byte counts
  text_in,      // far pointer: zero-terminated text the slot reads
  counted_in,   // far pointer: CountedString the slot reads
  data_in,      // far pointer: other host data the slot reads
  word_out,     // far pointer: a word the slot writes
  byte_out,     // far pointer: a byte the slot writes
  capture_out,  // far pointer: a RowCaptureInfo the slot writes
};

enum class ResultKind : uint8_t { none, word, byte, far };

// The kinds' names, as the slot list spells them.
inline constexpr const char* arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::word:
      return "word";
    case ArgKind::flag:
      return "flag";
    case ArgKind::text_in:
      return "text_in";
    case ArgKind::counted_in:
      return "counted_in";
    case ArgKind::data_in:
      return "data_in";
    case ArgKind::word_out:
      return "word_out";
    case ArgKind::byte_out:
      return "byte_out";
    case ArgKind::capture_out:
      return "capture_out";
  }
  return "?";
}

inline constexpr const char* result_kind_name(ResultKind kind) {
  switch (kind) {
    case ResultKind::none:
      return "none";
    case ResultKind::word:
      return "word";
    case ResultKind::byte:
      return "byte";
    case ResultKind::far:
      return "far";
  }
  return "?";
}

inline constexpr bool is_far(ArgKind kind) {
  return kind >= ArgKind::text_in;
}
inline constexpr bool is_out(ArgKind kind) {
  return kind >= ArgKind::word_out;
}
inline constexpr uint8_t arg_words(ArgKind kind) {
  return is_far(kind) ? 2 : 1;
}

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
  bool built;  // false while the operation behind the slot is still to come
};

// The one table of the 52 slots, slot 0 first (numbers from 52 on give slot 0).
const SlotInfo& slot_info(uint8_t number);

// The first slot that runs the same operation as `number` (46 for 48):
// slots that share an operation share one entry offset.
uint8_t slot_code_owner(uint8_t number);

// Runs slot `number` on its argument words as the host pushed them (first
// argument first; a far pointer as segment then offset). Returns the bytes
// the slot removes from the stack; stores the result in *result.
uint16_t dispatch_slot(Driver& d, uint8_t number, const uint16_t* push_words, SlotReturn* result);

}  // namespace egadrv
