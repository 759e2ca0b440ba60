#pragma once

#include <stdint.h>

#include "driver/platform/pc.h"

namespace egadrv {

// The one way a drawing changes a byte: read it, so the latches hold its
// four planes, then write the mask of the pixels to act on.
inline void write_mask(Pc& pc, uint16_t offset, uint8_t mask) {
  pc.vram_read_write(offset, mask);
}

}  // namespace egadrv
