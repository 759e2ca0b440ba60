#pragma once

#include <cstdint>
#include <optional>

namespace egadrv::host {

// Where the host puts the next datum of a call in its data block: on the
// first paragraph boundary after what the call has used so far. Nothing
// when `bytes` more do not fit in `capacity`. The model host and the call
// lists compiled for the DOS host place data by this one rule.
inline std::optional<uint32_t> next_datum_offset(uint32_t used, uint32_t bytes, uint32_t capacity) {
  const uint32_t start = (used + 15) & ~15u;
  if (start > capacity || bytes > capacity - start) return std::nullopt;
  return start;
}

}  // namespace egadrv::host
