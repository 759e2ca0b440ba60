#pragma once

#include <stdint.h>

namespace egadrv {

// Pairs of signed words in far memory, the first at `offset` of `segment`,
// each pair four bytes on from the last; offsets stay within the segment
// (offset + 4 * count <= 0x10000).
//
// far_fill_word_pairs: every one of `count` pairs becomes (first, second).
// far_widen_word_pair: the pair (low, high) at `offset`, an extent that is
// empty while low > high, is widened to hold [from, to] (from <= to): set
// to it when empty, else low := min(low, from) and high := max(high, to).
// Returns whether it was empty.
// far_read_word_pair: the pair at `offset`, low word in the low half.
//
// The operations in plain C++, for any platform with peek16 and poke16:
// their meaning, and the model's way of carrying them out.
template <class Platform>
inline void fill_word_pairs(Platform& pc, uint16_t segment, uint16_t offset, uint16_t count,
                            int16_t first, int16_t second) {
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 4)) {
    pc.poke16(segment, offset, static_cast<uint16_t>(first));
    pc.poke16(segment, static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(second));
  }
}

template <class Platform>
inline uint32_t read_word_pair(const Platform& pc, uint16_t segment, uint16_t offset) {
  return pc.peek16(segment, offset) |
         uint32_t{pc.peek16(segment, static_cast<uint16_t>(offset + 2))} << 16;
}

template <class Platform>
inline bool widen_word_pair(Platform& pc, uint16_t segment, uint16_t offset, int16_t from,
                            int16_t to) {
  const uint16_t high_at = static_cast<uint16_t>(offset + 2);
  const int16_t low = static_cast<int16_t>(pc.peek16(segment, offset));
  const int16_t high = static_cast<int16_t>(pc.peek16(segment, high_at));
  const bool empty = low > high;
  if (empty || from < low) pc.poke16(segment, offset, static_cast<uint16_t>(from));
  if (empty || to > high) pc.poke16(segment, high_at, static_cast<uint16_t>(to));
  return empty;
}

}  // namespace egadrv
