#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

// The WorkBuffer: one DOS block of 16,384 bytes that the screen's lifecycle
// takes and gives back, and whose address the host may ask for. The span
// fill, the image transforms and the row capture each overwrite it within
// one slot call; the image transforms use its two halves apart.
inline constexpr uint16_t work_buffer_bytes = 16384;
inline constexpr uint16_t work_buffer_paragraphs = work_buffer_bytes / 16;  // 0x400
inline constexpr uint16_t work_buffer_half = work_buffer_bytes / 2;         // 0x2000

// The upper half of the WorkBuffer at `buffer` (segment 0 while there is none).
// Out of line: its callers are smaller calling it.
[[gnu::noinline]] inline constexpr FarPtr work_buffer_upper(FarPtr buffer) {
  return far_add(buffer, work_buffer_half);
}

}  // namespace egadrv
