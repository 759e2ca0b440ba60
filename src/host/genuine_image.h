#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace egadrv::host {

// The genuine image as the build made it: an MZ file of 386 real-mode code.
std::span<const uint8_t> genuine_image_file();
// The compiler and the linker that made it, as the first line of their
// `--version` says (empty when they did not say): the image's bytes depend
// on them.
std::string_view genuine_image_compiler();
std::string_view genuine_image_linker();

// Where the genuine image keeps its private stack and where its load module
// ends, as offsets from its first byte. The image records them in a small
// table of four words at `genuine_image_info_offset`, between the sign-on
// notice and the entry table, for tools that look inside it. The stack lies
// wholly inside the module or wholly past its end, in paragraphs the MZ
// header asks the loader for. The last word places the one word of the code
// segment that names the driver's own segment, for the image's fix-up.
struct GenuineImageLayout {
  uint16_t stack_bottom;
  uint16_t stack_top;
  uint16_t module_end;
  uint16_t segment_word;  // the word the loader fixes up to the driver's segment
};
inline constexpr uint16_t genuine_image_info_offset = 0x57;

// Reads the table from a genuine image's load module; throws ImageError when
// the module is too short to hold it or its values do not fit the module.
GenuineImageLayout genuine_image_layout(std::span<const uint8_t> module);
// The paragraphs past the load module's own that the image needs for its
// stack: what its MZ header asks for beyond the module.
uint16_t genuine_image_extra_paragraphs(const GenuineImageLayout& layout);
// The layout of the built-in genuine image.
GenuineImageLayout genuine_image_layout();

}  // namespace egadrv::host
