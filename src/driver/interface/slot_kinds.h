#pragma once

#include <stdint.h>

namespace egadrv {

// What one argument of a slot is, as the slot list names it.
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

// What a slot hands back: nothing, AX, AL, or DX:AX.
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

}  // namespace egadrv
