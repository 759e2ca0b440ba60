#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

// Copies host bytes from `from` on, the offset wrapping within its segment,
// to `to` until a zero byte or until `limit` bytes are copied, and returns
// how many were. The zero byte is not copied, and no byte after it or after
// the limit is read.
//
// The operation in plain C++, for any platform that peeks single bytes: its
// meaning, and the model's way of carrying it out.
template <class Platform>
inline uint8_t peek_host_string(const Platform& pc, FarPtr from, uint8_t limit, uint8_t* to) {
  uint8_t n = 0;
  while (n < limit) {
    const FarPtr at = far_add(from, n);
    const uint8_t byte = pc.peek8(at.segment, at.offset);
    if (byte == 0) break;
    to[n++] = byte;
  }
  return n;
}

}  // namespace egadrv
