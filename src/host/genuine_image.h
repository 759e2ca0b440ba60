#pragma once

#include <cstdint>
#include <span>

namespace egadrv::host {

// The genuine image as the build made it: an MZ file of 386 real-mode code.
std::span<const uint8_t> genuine_image_file();

// Where the genuine image keeps its private stack and where it ends, as
// offsets from its first byte. The image records them in a small table of
// three words at `genuine_image_info_offset`, between the sign-on notice and
// the entry table, for tools that look inside it.
struct GenuineImageLayout {
  uint16_t stack_bottom;
  uint16_t stack_top;
  uint16_t module_end;
};
inline constexpr uint16_t genuine_image_info_offset = 0x57;

// Reads the table from a genuine image's load module; throws ImageError when
// the module is too short to hold it or its values do not fit the module.
GenuineImageLayout genuine_image_layout(std::span<const uint8_t> module);
// The layout of the built-in genuine image.
GenuineImageLayout genuine_image_layout();

}  // namespace egadrv::host
