#pragma once

#include <cstdint>

#include "driver/frame/entry_table.h"
#include "driver/raster/row_capture.h"
#include "host/host.h"

namespace egadrv::tool {

// The host data one statement may place: the host's 64 KiB data block.
inline constexpr uint32_t kStatementDataBytes = uint32_t{host::Host::kDataParagraphs} * 16;

// The zeroed room the host provides for what a slot writes through an out
// pointer: a word, a byte, or a RowCaptureInfo.
inline constexpr uint32_t out_storage_bytes(ArgKind kind) {
  return kind == ArgKind::byte_out ? 1 : kind == ArgKind::capture_out ? sizeof(RowCaptureInfo) : 2;
}

}  // namespace egadrv::tool
