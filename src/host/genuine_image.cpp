/*
 * Parses the built-in genuine image's layout on first use and returns copies after.
 */
#include "host/genuine_image.h"

#include "host/mz_image.h"

namespace egadrv::host {

GenuineImageLayout genuine_image_layout() {
  static const GenuineImageLayout layout =
      genuine_image_layout(MzImage::parse(genuine_image_file()).module);
  return layout;
}

}  // namespace egadrv::host
