#pragma once

// The seam between the driver and the machine it runs on. The build picks
// one concrete `Pc`: the one made of port I/O and software interrupts for the
// genuine 16-bit image, or the one that forwards to the emulated PC. Both are
// checked against the one contract, the concept PcPlatform
// (driver/platform/platform_contract.h); the rest of the driver sees only
// the operations it names.

#if defined(EGADRV_PLATFORM_DOS16)
#include "driver/platform/pc_dos16.h"
#else
#include "driver/platform/pc_model.h"
#endif
