/*
 * Encodes packed one-bit rows as a PNG held in a string. encode_png checks the sizes, builds the
 * row pointers and owns the libpng structures, while write_png makes the calls that may jump out
 * on an error, with append_bytes collecting the output.
 */
#include "egadrv/output/png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace egadrv::tool {
namespace {

void append_bytes(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<std::string*>(png_get_io_ptr(png));
  file->append(reinterpret_cast<const char*>(data), length);
}

// With a null flush function libpng would use its own, which takes the I/O pointer for a FILE.
void no_flush(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool write_png(png_structp png, png_infop info, std::string* file, uint32_t width, uint32_t height,
               png_bytepp row_pointers) {
  // A libpng error in the calls below returns here a second time with a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, file, &append_bytes, &no_flush);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, row_pointers);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::string encode_png(uint32_t width, uint32_t height, std::span<const uint8_t> rows) {
  const size_t row_bytes = (width + 7) / 8;
  if (width == 0 || height == 0 || rows.size() != row_bytes * height)
    throw std::runtime_error("PNG: rows do not match the picture's size");
  std::vector<png_bytep> row_pointers(height);
  for (uint32_t y = 0; y < height; ++y)
    row_pointers[y] = const_cast<png_bytep>(rows.data() + y * row_bytes);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) throw std::runtime_error("PNG: libpng could not start");
  png_infop info = png_create_info_struct(png);
  // Lives in this frame, outside the one a longjmp cuts short, so its destructor still runs.
  std::string file;
  const bool ok =
      info != nullptr && write_png(png, info, &file, width, height, row_pointers.data());
  // Reached on success and failure alike, before the throw; a null info is accepted.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("PNG: libpng could not write the picture");
  return file;
}

}  // namespace egadrv::tool
