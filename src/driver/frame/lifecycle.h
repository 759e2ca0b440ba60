#pragma once

#include <stdint.h>

#include "driver/platform/dos_result.h"
#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Driver;

// The graphics screen and the driver's two DOS blocks.
void open_display(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error);
void close_display(Driver& d);
void acquire_buffers(Driver& d, FarPtr buffer, uint16_t max_zoom, FarPtr error);
void release_buffers(Driver& d);
FarPtr get_work_buffer(Driver& d);
// The row capture into the WorkBuffer the screen holds (raster/row_capture.h).
void capture_rows(Driver& d, uint16_t first, uint16_t count, FarPtr info);

// Internal steps. allocate_at_top places a block of p paragraphs at the top
// of the largest free area: ok with the block's paragraph, or refused with
// the DOS error code.
DosResult allocate_at_top(Driver& d, uint16_t paragraphs);
void acquire_work_buffer(Driver& d, FarPtr buffer, FarPtr error);
void free_work_buffer(Driver& d);

}  // namespace egadrv
