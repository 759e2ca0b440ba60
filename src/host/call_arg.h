#pragma once

#include <cstdint>

#include "driver/platform/far_ptr.h"

namespace egadrv::host {

// A far pointer in the one 32-bit form the host's numbered calls take:
// (segment << 16) | offset.
inline constexpr uint32_t packed_far(FarPtr p) {
  return (uint32_t{p.segment} << 16) | p.offset;
}

// One argument of a call by slot name: a word (an int taken modulo 2^16, so
// -1 is 0xFFFF) or a far pointer.
class CallArg {
 public:
  constexpr CallArg(int word) : packed_(static_cast<uint16_t>(word)) {}
  constexpr CallArg(FarPtr p) : packed_(packed_far(p)) {}
  // A 32-bit value is most likely a far pointer packed by hand: pass the FarPtr.
  CallArg(uint32_t) = delete;

  constexpr uint32_t packed() const { return packed_; }

 private:
  uint32_t packed_;
};

}  // namespace egadrv::host
