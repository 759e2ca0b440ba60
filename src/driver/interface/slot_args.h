#pragma once

#include <stdint.h>

#include "driver/interface/counted_text.h"
#include "driver/interface/slot_kinds.h"
#include "driver/platform/far_ptr.h"

namespace egadrv {

inline constexpr uint8_t max_slot_args = 8;

// The arguments of one slot call, one entry per argument in the host's
// order; a far pointer keeps its offset in the low and its segment in the
// high half. Only the slot's own entries are set, and only they are read:
// the rest are left as they are, so that a call costs no clearing.
struct SlotArgs {
  uint32_t value[max_slot_args];
};

// A slot's result: AX in the low half, DX in the high half (a far pointer
// result is DX:AX = segment:offset; a byte result is AL).
using SlotReturn = uint32_t;

inline constexpr SlotReturn far_result(FarPtr p) {
  return (static_cast<uint32_t>(p.segment) << 16) | p.offset;
}

// One argument as its slot's operation takes it: each kind converts to the
// parameter types that kind may stand for and to no other, so an operation
// whose parameter does not fit its row's kind does not compile. A word
// becomes int16_t or uint16_t as the operation declares it, a flag its low
// byte, a CountedString pointer a CountedText, any other far pointer a
// FarPtr.
struct WordArg {
  uint32_t value;
  constexpr operator int16_t() const { return static_cast<int16_t>(value); }
  constexpr operator uint16_t() const { return static_cast<uint16_t>(value); }
};
struct FlagArg {
  uint32_t value;
  constexpr operator uint8_t() const { return static_cast<uint8_t>(value); }
};
struct FarArg {
  uint32_t value;
  constexpr operator FarPtr() const {
    return FarPtr{static_cast<uint16_t>(value), static_cast<uint16_t>(value >> 16)};
  }
};
struct CountedArg {
  uint32_t value;
  constexpr operator CountedText() const { return host_text(FarArg{value}); }
};

template <ArgKind kind>
struct ArgOfKind {
  using type = FarArg;
};
template <>
struct ArgOfKind<ArgKind::word> {
  using type = WordArg;
};
template <>
struct ArgOfKind<ArgKind::flag> {
  using type = FlagArg;
};
template <>
struct ArgOfKind<ArgKind::counted_in> {
  using type = CountedArg;
};

// An operation's return value as the slot's result: nothing gives 0 (the
// word 0 of open_display and acquire_buffers), a word AX, a byte AL, a far
// pointer DX:AX.
inline constexpr SlotReturn slot_return(uint16_t value) {
  return value;
}
inline constexpr SlotReturn slot_return(uint8_t value) {
  return value;
}
inline constexpr SlotReturn slot_return(FarPtr value) {
  return far_result(value);
}

// Which return types a result kind admits.
template <ResultKind kind, class T>
inline constexpr bool returns_as = false;
template <>
inline constexpr bool returns_as<ResultKind::none, void> = true;
template <>
inline constexpr bool returns_as<ResultKind::word, void> = true;
template <>
inline constexpr bool returns_as<ResultKind::word, uint16_t> = true;
template <>
inline constexpr bool returns_as<ResultKind::byte, uint8_t> = true;
template <>
inline constexpr bool returns_as<ResultKind::far, FarPtr> = true;

template <uint8_t... i>
struct ArgIndices {};
template <uint8_t n, uint8_t... i>
struct MakeArgIndices : MakeArgIndices<n - 1, n - 1, i...> {};
template <uint8_t... i>
struct MakeArgIndices<0, i...> {
  using type = ArgIndices<i...>;
};

// The argument kinds of one slot row, in push order. The leading 0 lets a
// row's list be written as `0 , kind , kind ...`, also when it is empty.
template <int, ArgKind... kinds>
struct ArgKindList {};

template <ResultKind result, ArgKind... kinds, uint8_t... i, class Operation>
[[gnu::always_inline]] inline SlotReturn run_operation_at(const SlotArgs& a, Operation operation,
                                                          ArgIndices<i...>) {
  using Returned = decltype(operation(typename ArgOfKind<kinds>::type{a.value[i]}...));
  static_assert(returns_as<result, Returned>, "the operation's return type fits the row's result");
  if constexpr (__is_same(Returned, void)) {
    operation(typename ArgOfKind<kinds>::type{a.value[i]}...);
    return 0;
  } else {
    return slot_return(operation(typename ArgOfKind<kinds>::type{a.value[i]}...));
  }
}

// Runs `operation` on the slot's arguments, each converted as its kind
// says, and maps what it returns to the slot's result.
template <ResultKind result, ArgKind... kinds, class Operation>
[[gnu::always_inline]] inline SlotReturn run_operation(const SlotArgs& a, ArgKindList<0, kinds...>,
                                                       Operation operation) {
  return run_operation_at<result, kinds...>(
      a, operation, typename MakeArgIndices<static_cast<uint8_t>(sizeof...(kinds))>::type{});
}

}  // namespace egadrv
