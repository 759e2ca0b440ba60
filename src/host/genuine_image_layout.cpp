// The genuine image's layout table, read from its load module; also linked
// into the tool that writes the image's MZ header.

#include "host/genuine_image.h"
#include "host/mz_image.h"

namespace egadrv::host {

GenuineImageLayout genuine_image_layout(std::span<const uint8_t> module) {
  // Four words from 0x57 on need 0x5F bytes; this also keeps size() - 2 below from wrapping.
  if (module.size() < genuine_image_info_offset + 8u)
    throw ImageError("image is too short to hold its layout table");
  const auto word = [&](uint16_t i) {
    const size_t at = genuine_image_info_offset + 2u * i;
    return static_cast<uint16_t>(module[at] | (module[at + 1] << 8));
  };
  const GenuineImageLayout layout{word(0), word(1), word(2), word(3)};
  // A stack may not straddle the module's end: 0x100 to 0x300 with the end at 0x200 passes neither
  // test.
  const bool stack_inside = layout.stack_top <= layout.module_end;
  const bool stack_past_end = layout.stack_bottom >= layout.module_end;
  if (layout.stack_bottom > layout.stack_top || !(stack_inside || stack_past_end) ||
      layout.module_end != module.size() || layout.segment_word > module.size() - 2u)
    throw ImageError("image's layout table does not fit its load module");
  return layout;
}

// Both ends are rounded up to paragraphs before subtracting: a module end of 0x1234 gives 0x124, a
// stack top of 0x1440 gives 0x144, so 0x20 more are needed. A stack inside the module needs none.
uint16_t genuine_image_extra_paragraphs(const GenuineImageLayout& layout) {
  const uint16_t module_paragraphs = static_cast<uint16_t>((layout.module_end + 15u) / 16u);
  const uint16_t image_paragraphs = static_cast<uint16_t>((layout.stack_top + 15u) / 16u);
  return image_paragraphs > module_paragraphs
             ? static_cast<uint16_t>(image_paragraphs - module_paragraphs)
             : uint16_t{0};
}

}  // namespace egadrv::host
