#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Driver;

// The init entry: fills in the host's LoadRequest and returns the paragraphs
// the driver occupies. Hosts whose signature is not 0xA55A also have the
// driver's block resized and the sign-on notice printed.
uint16_t driver_init(Driver& d, FarPtr request);

}  // namespace egadrv
