#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace egadrv::host {

// A malformed or unusable image file.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Relocation {
  uint16_t offset;
  uint16_t segment;  // relative to the load module's first paragraph
};

// An MS-DOS "MZ" executable taken apart: the load module and the words in
// it that must receive the load paragraph.
struct MzImage {
  std::vector<uint8_t> module;
  std::vector<Relocation> relocations;
  uint16_t header_paragraphs = 0;
  // The paragraphs the program needs past its load module (the header's
  // minimum allocation): the genuine image's private stack lies there.
  uint16_t extra_paragraphs = 0;
  uint16_t initial_cs = 0;
  uint16_t initial_ip = 0;

  // Linear offset of a relocation's word within the module.
  static uint32_t target(const Relocation& r) { return uint32_t{r.segment} * 16 + r.offset; }
  // The paragraphs a loader gives the image at least: its module's and the
  // extra ones.
  uint32_t load_paragraphs() const {
    return (static_cast<uint32_t>(module.size()) + 15) / 16 + extra_paragraphs;
  }

  // Takes an image file apart; throws ImageError naming what is wrong.
  static MzImage parse(std::span<const uint8_t> file);
  // Puts an image together with a 512-byte header.
  std::vector<uint8_t> serialize() const;
};

// The driver's own image, laid out from its entry table.
MzImage build_driver_image();

}  // namespace egadrv::host
