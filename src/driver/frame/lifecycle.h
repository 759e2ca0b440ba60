#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Driver;

// The graphics screen and the driver's two DOS blocks.
void open_display(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error);
void close_display(Driver& d);
void acquire_buffers(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error);
void release_buffers(Driver& d);
FarPtr get_work_buffer(Driver& d);

}  // namespace egadrv
