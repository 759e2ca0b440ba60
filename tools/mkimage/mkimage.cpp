// Wraps the genuine image's linked load module (a flat binary that starts
// at offset 0 of its segment) into an MS-DOS MZ file: a 512-byte header,
// entry point 0000:0000, and two fix-ups, the segment word of the description
// pointer and the word from which the far entries load the driver's own
// segment, the only places the driver names its segment. The
// header's minimum allocation covers the private stack past the module's
// end, as the module's layout table places it.
//
//   egadrv_mkimage MODULE.bin OUT.DRV

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "driver/frame/image_layout.h"
#include "host/genuine_image.h"
#include "host/mz_image.h"

namespace {

constexpr uint8_t kNearJump = 0xE9;

int fail(const char* what, const char* path) {
  std::fprintf(stderr, "egadrv_mkimage: %s: %s\n", path, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: egadrv_mkimage MODULE.bin OUT.DRV\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return fail("cannot read", argv[1]);
  egadrv::host::MzImage image;
  image.module.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (image.module.size() < egadrv::image_description_ptr_offset + 4u ||
      image.module.size() > 0x10000u)
    return fail("a load module must hold the header and fit one 64 KiB segment", argv[1]);
  if (image.module[egadrv::image_jump_offset] != kNearJump)
    return fail("the load module does not start with a near jump", argv[1]);
  egadrv::host::GenuineImageLayout layout;
  try {
    layout = egadrv::host::genuine_image_layout(image.module);
  } catch (const egadrv::host::ImageError& e) {
    return fail(e.what(), argv[1]);
  }
  image.relocations.push_back({egadrv::image_description_ptr_offset + 2, 0});
  image.relocations.push_back({layout.segment_word, 0});
  image.extra_paragraphs = egadrv::host::genuine_image_extra_paragraphs(layout);

  const std::vector<uint8_t> file = image.serialize();
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out.flush()) return fail("cannot write", temporary.c_str());
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) return fail("cannot write", argv[2]);
  return 0;
}
