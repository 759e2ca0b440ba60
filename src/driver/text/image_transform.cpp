#include "driver/driver.h"
#include "driver/interface/work_buffer.h"
#include "driver/text/image.h"

namespace egadrv {
namespace {

constexpr uint8_t mirror_bit = 4;

// Whether `count` runs of `size` bytes from `offset` end within the segment.
constexpr bool segment_holds(uint16_t offset, uint16_t count, uint16_t size) {
  return uint32_t{offset} + uint32_t{count} * size <= 0x10000;
}

void set_bit(Driver& d, FarPtr buffer, uint16_t row, uint16_t row_bytes, uint16_t column) {
  const FarPtr at = far_add(buffer, static_cast<uint16_t>(row * row_bytes + (column >> 3)));
  const uint8_t old = d.pc.peek8(at.segment, at.offset);
  d.pc.poke8(at.segment, at.offset, static_cast<uint8_t>(old | (0x80 >> (column & 7))));
}

}  // namespace

bool image_call_is_sound(FarPtr work_buffer, const ImageCall& call) {
  if (call.orientation == 0) return segment_holds(call.image.offset, call.rows, call.row_bytes);
  // Orientations above 7 name no transform and are not drawn.
  if (call.orientation > last_orientation) return false;
  // A transform needs the WorkBuffer; without one nothing is drawn or written.
  if (work_buffer.segment == 0) return false;
  // Each side alone must leave room for the other's minimum of 1 + 8.
  if (call.last_column >= transform_size_limit - 8 || call.last_row >= transform_size_limit - 8)
    return false;
  const uint32_t w = uint32_t{call.last_column} + 1;
  const uint32_t h = uint32_t{call.last_row} + 1;
  // Larger images would not fit the WorkBuffer's halves: they are refused.
  if ((w + 8) * (h + 8) > transform_size_limit) return false;
  const uint16_t source_row_bytes = static_cast<uint16_t>(call.last_column / 8 + 1);
  if (!segment_holds(call.image.offset, static_cast<uint16_t>(h), source_row_bytes)) return false;
  // The rows drawn are read from the copy in the WorkBuffer: they must lie in it.
  const uint16_t copy_start = call.orientation == 6 ? work_buffer_half : 0;
  return uint32_t{call.rows} * call.row_bytes <= uint32_t{work_buffer_bytes} - copy_start;
}

void transform_image(Driver& d, FarPtr work_buffer, ImageCall& call) {
  const uint16_t w = static_cast<uint16_t>(call.last_column + 1);
  const uint16_t h = static_cast<uint16_t>(call.last_row + 1);
  const uint16_t source_row_bytes = static_cast<uint16_t>(call.last_column / 8 + 1);
  uint8_t o = call.orientation;

  if ((o & mirror_bit) != 0) {
    // A mirror is the rows in reverse order followed by a half turn.
    const FarPtr copy = work_buffer_upper(work_buffer);
    for (uint16_t y = 0; y < h; ++y) {
      const uint16_t from = static_cast<uint16_t>((h - 1 - y) * source_row_bytes);
      const uint16_t to = static_cast<uint16_t>(y * source_row_bytes);
      for (uint16_t i = 0; i < source_row_bytes; ++i) {
        const FarPtr at = far_add(copy, static_cast<uint16_t>(to + i));
        d.pc.poke8(at.segment, at.offset,
                   read_image_byte(d, call.image, static_cast<uint16_t>(from + i)));
      }
    }
    call.image = copy;
    o = static_cast<uint8_t>((o ^ 2) & 3);
    if (o == 0) return;
  }

  const FarPtr turned = work_buffer;
  const uint16_t area = static_cast<uint16_t>((w + 8) * (h + 8));
  const uint16_t words = static_cast<uint16_t>((((area / 8) + 1) / 2) + 1);
  for (uint16_t i = 0; i < words; ++i) {
    const FarPtr at = far_add(turned, static_cast<uint16_t>(2 * i));
    d.pc.poke16(at.segment, at.offset, 0);
  }

  const uint16_t turned_row_bytes =
      o == 1 || o == 3 ? static_cast<uint16_t>(call.last_row / 8 + 1) : source_row_bytes;
  for (uint16_t y = 0; y < h; ++y) {
    const uint16_t row = static_cast<uint16_t>(y * source_row_bytes);
    for (uint16_t i = 0; i < source_row_bytes; ++i) {
      const uint8_t byte = read_image_byte(d, call.image, static_cast<uint16_t>(row + i));
      for (uint8_t bit = 0; bit < 8 && byte != 0; ++bit) {
        // Bits past the last column are not part of the image.
        const uint16_t x = static_cast<uint16_t>(8 * i + bit);
        if (x >= w) break;
        if ((byte & (0x80 >> bit)) == 0) continue;
        if (o == 1) {
          set_bit(d, turned, static_cast<uint16_t>(w - 1 - x), turned_row_bytes, y);
        } else if (o == 3) {
          set_bit(d, turned, x, turned_row_bytes, static_cast<uint16_t>(h - 1 - y));
        } else {
          set_bit(d, turned, static_cast<uint16_t>(h - 1 - y), turned_row_bytes,
                  static_cast<uint16_t>(w - 1 - x));
        }
      }
    }
  }
  call.image = turned;
}

}  // namespace egadrv
