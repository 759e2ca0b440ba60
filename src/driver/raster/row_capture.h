#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

struct Driver;

// What capture_rows tells the host, as the 6-byte record it writes.
struct RowCaptureInfo {
  uint16_t offset;         // +0: where the captured lines start
  uint16_t segment;        // +2: the WorkBuffer's paragraph
  uint16_t bytes_per_row;  // +4: always 80
};

inline constexpr uint16_t max_capture_rows = 204;  // 204 x 80 bytes fit in the WorkBuffer

// Copies `count` scan lines from `first` on into the WorkBuffer, one bit per
// pixel, lines beyond the screen as zeros, and writes a RowCaptureInfo
// through `info`.
void capture_rows(Driver& d, uint16_t first, uint16_t count, FarPtr info);

}  // namespace egadrv
