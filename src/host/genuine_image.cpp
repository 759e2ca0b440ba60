#include "host/genuine_image.h"

#include "host/mz_image.h"

namespace egadrv::host {

GenuineImageLayout genuine_image_layout(std::span<const uint8_t> module) {
  if (module.size() < genuine_image_info_offset + 6u)
    throw ImageError("image is too short to hold its layout table");
  const auto word = [&](uint16_t i) {
    const size_t at = genuine_image_info_offset + 2u * i;
    return static_cast<uint16_t>(module[at] | (module[at + 1] << 8));
  };
  const GenuineImageLayout layout{word(0), word(1), word(2)};
  if (layout.stack_bottom > layout.stack_top || layout.stack_top > layout.module_end ||
      layout.module_end != module.size())
    throw ImageError("image's layout table does not fit its load module");
  return layout;
}

GenuineImageLayout genuine_image_layout() {
  static const GenuineImageLayout layout =
      genuine_image_layout(MzImage::parse(genuine_image_file()).module);
  return layout;
}

}  // namespace egadrv::host
