#pragma once

#include <stdint.h>

namespace egadrv {

// A real-mode address: offset word, then segment word.
struct FarPtr {
  uint16_t offset;
  uint16_t segment;
};

inline constexpr bool operator==(FarPtr a, FarPtr b) {
  return a.offset == b.offset && a.segment == b.segment;
}

// The far pointer `bytes` on from `p` within p's segment (the offset wraps).
inline constexpr FarPtr far_add(FarPtr p, uint16_t bytes) {
  return FarPtr{static_cast<uint16_t>(p.offset + bytes), p.segment};
}

}  // namespace egadrv
