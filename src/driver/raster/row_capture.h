#pragma once

#include <stdint.h>

#include "driver/interface/work_buffer.h"
#include "driver/platform/far_ptr.h"
#include "ega/screen.h"

namespace egadrv {

struct Raster;

// What capture_rows tells the host, as the 6-byte record it writes.
struct RowCaptureInfo {
  uint16_t offset;         // +0: where the captured lines start
  uint16_t segment;        // +2: the WorkBuffer's paragraph
  uint16_t bytes_per_row;  // +4: always 80
};

// The whole scan lines the WorkBuffer holds: 204 of 80 bytes.
inline constexpr uint16_t max_capture_rows = work_buffer_bytes / bytes_per_row;
static_assert(max_capture_rows == 204);

// Copies `count` scan lines from `first` on into the WorkBuffer at `buffer`
// (segment 0: there is none), one bit per pixel, lines beyond the screen as
// zeros, and writes a RowCaptureInfo through `info`.
void capture_rows(Raster& r, const FarPtr& buffer, uint16_t first, uint16_t count, FarPtr info);

}  // namespace egadrv
