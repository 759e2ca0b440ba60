/*
 * Converts between the bytes of an MZ file and an MzImage. parse() checks the header's sizes
 * against the file and each other before it copies the module and relocations, so its later reads
 * stay inside the file. serialize() writes a header of fixed size instead of the one parsed, so a
 * file taken apart and put together again can differ in its header.
 */
#include "host/mz_image.h"

#include <cstring>

namespace egadrv::host {
namespace {

constexpr uint16_t kHeaderBytes = 512;
constexpr uint16_t kRelocationTableOffset = 0x1C;

uint16_t word_at(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void put_word(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

MzImage MzImage::parse(std::span<const uint8_t> file) {
  // 0x1C bytes cover the fixed header words read below, the last of them at 0x18.
  if (file.size() < 0x1C) throw ImageError("image file is too short for an MZ header");
  if (!((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M')))
    throw ImageError("image file does not start with the MZ signature");
  const uint16_t last_page_bytes = word_at(file, 2);
  const uint16_t pages = word_at(file, 4);
  const uint16_t relocation_count = word_at(file, 6);
  const uint16_t header_paragraphs = word_at(file, 8);
  const uint16_t relocation_table = word_at(file, 0x18);
  if (last_page_bytes > 511)
    throw ImageError("MZ header gives more than 511 bytes in the last page");
  if (pages == 0) throw ImageError("MZ header gives an image of no pages");
  // A last-page count of 0 means a full page. Three pages with 100 bytes in the last give 1536 -
  // 412 = 1124 bytes; anything the file holds past that is ignored.
  const uint32_t image_bytes =
      uint32_t{pages} * 512 - (last_page_bytes == 0 ? 0 : 512u - last_page_bytes);
  const uint32_t header_bytes = uint32_t{header_paragraphs} * 16;
  if (image_bytes > file.size())
    throw ImageError("image file is truncated: the header gives " + std::to_string(image_bytes) +
                     " bytes, the file has " + std::to_string(file.size()));
  if (header_bytes < 0x1C || header_bytes > image_bytes)
    throw ImageError("MZ header size does not fit the image");
  if (uint32_t{relocation_table} + uint32_t{relocation_count} * 4 > header_bytes)
    throw ImageError("MZ relocation table does not fit in the header");

  MzImage image;
  image.header_paragraphs = header_paragraphs;
  image.extra_paragraphs = word_at(file, 0x0A);
  image.initial_ip = word_at(file, 0x14);
  image.initial_cs = word_at(file, 0x16);
  image.module.assign(file.begin() + header_bytes, file.begin() + image_bytes);
  if (image.module.empty()) throw ImageError("image has an empty load module");
  for (uint16_t i = 0; i < relocation_count; ++i) {
    Relocation r{word_at(file, relocation_table + 4u * i),
                 word_at(file, relocation_table + 4u * i + 2)};
    // Both bytes of the word must lie in the module, so one that starts at its last byte is
    // refused.
    if (target(r) + 2 > image.module.size())
      throw ImageError("MZ relocation " + std::to_string(i) + " points outside the load module");
    image.relocations.push_back(r);
  }
  return image;
}

std::vector<uint8_t> MzImage::serialize() const {
  const uint32_t size = kHeaderBytes + static_cast<uint32_t>(module.size());
  std::vector<uint8_t> file(kHeaderBytes, 0);
  file[0] = 'M';
  file[1] = 'Z';
  // The inverse of the size sum in parse(): 1124 bytes give 100 in the last page and 3 pages, and
  // an exact multiple of 512 gives 0, a full last page. Header words not set here, such as the
  // initial SS:SP and the checksum, stay zero.
  put_word(file, 2, static_cast<uint16_t>(size % 512));
  put_word(file, 4, static_cast<uint16_t>((size + 511) / 512));
  put_word(file, 6, static_cast<uint16_t>(relocations.size()));
  put_word(file, 8, kHeaderBytes / 16);
  put_word(file, 0x0A, extra_paragraphs);
  put_word(file, 0x0C, 0xFFFF);  // as many as DOS will give
  put_word(file, 0x14, initial_ip);
  put_word(file, 0x16, initial_cs);
  put_word(file, 0x18, kRelocationTableOffset);
  for (size_t i = 0; i < relocations.size(); ++i) {
    put_word(file, kRelocationTableOffset + 4 * i, relocations[i].offset);
    put_word(file, kRelocationTableOffset + 4 * i + 2, relocations[i].segment);
  }
  file.insert(file.end(), module.begin(), module.end());
  return file;
}

}  // namespace egadrv::host
