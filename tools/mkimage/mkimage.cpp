// Wraps the genuine image's linked load module (a flat binary that starts
// at offset 0 of its segment) into an MS-DOS MZ file: a 512-byte header,
// entry point 0000:0000, and two fix-ups, the segment word of the description
// pointer and the word from which the far entries load the driver's own
// segment, the only places the driver names its segment. The
// header's minimum allocation covers the private stack past the module's
// end, as the module's layout table places it. A file larger than MAX_BYTES
// is refused and nothing is written.
//
//   egadrv_mkimage MODULE.bin OUT.DRV MAX_BYTES

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/genuine_image.h"
#include "host/image_layout.h"
#include "host/mz_image.h"

namespace {

constexpr uint8_t kNearJump = 0xE9;

int fail(const char* what, const char* path) {
  std::fprintf(stderr, "egadrv_mkimage: %s: %s\n", path, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  char* limit_end = nullptr;
  const unsigned long max_bytes = argc == 4 ? std::strtoul(argv[3], &limit_end, 10) : 0;
  if (argc != 4 || *limit_end != '\0' || max_bytes == 0) {
    std::fprintf(stderr, "usage: egadrv_mkimage MODULE.bin OUT.DRV MAX_BYTES\n");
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
  if (file.size() > max_bytes) {
    std::fprintf(stderr,
                 "egadrv_mkimage: %s: the image would be %zu bytes, more than the %lu it must fit "
                 "in; the 16-bit compiler made its code larger, or the driver grew\n",
                 argv[2], file.size(), max_bytes);
    return 1;
  }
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
