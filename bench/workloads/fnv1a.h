#pragma once

// The 64-bit FNV-1a hash the workloads fold their adapter accesses into:
// order-sensitive, cheap, and the same in every committed figure.
#include <cstdint>

namespace egadrv::bench {

class Fnv1a {
 public:
  void add(uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3u; }
  void add16(uint16_t word) {
    add(uint8_t(word));
    add(uint8_t(word >> 8));
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325u;
};

}  // namespace egadrv::bench
