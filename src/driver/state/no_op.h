#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// The slot that does nothing: its three words are taken off the stack and
// ignored.
inline void no_op(Drawing&, uint16_t, uint16_t, uint16_t) {}

}  // namespace egadrv
