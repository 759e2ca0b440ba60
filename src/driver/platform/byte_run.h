#pragma once

#include <stdint.h>

namespace egadrv {

// `count` video offsets from `offset` on, `stride` apart (the offset wraps
// within the 64 KiB of video memory), each read, loading the latches, and
// then written with `value`, one after the other; the latches end as the
// last byte left them. A count of 0 touches nothing.
//
// The operation in plain C++, for any platform that reads then writes a
// byte: its meaning. The model carries it out in one tight loop over its
// packed planes, the 16-bit build in a loop of its own; both do exactly this.
template <class Platform>
inline void read_write_byte_run(Platform& pc, uint16_t offset, uint16_t count, uint16_t stride,
                                uint8_t value) {
  for (; count != 0; --count, offset = static_cast<uint16_t>(offset + stride))
    pc.vram_read_write(offset, value);
}

}  // namespace egadrv
