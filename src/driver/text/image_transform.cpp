#include "driver/base/word.h"
#include "driver/interface/work_buffer.h"
#include "driver/platform/pc.h"
#include "driver/text/image.h"

namespace egadrv {
namespace {

constexpr uint8_t mirror_bit = 4;

// Whether `count` runs of `size` bytes from `offset` end within the segment.
// Out of line: the checks are smaller calling it.
[[gnu::noinline]] constexpr bool segment_holds(uint16_t offset, uint16_t count, uint16_t size) {
  return uint32_t{offset} + uint32_t{count} * size <= 0x10000;
}

// A loop rather than three exchanges: smaller, and the half turn is not
// where the time goes.
uint8_t reversed_bits(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i, b = static_cast<uint8_t>(b >> 1))
    r = static_cast<uint8_t>((r << 1) | (b & 1));
  return r;
}

// A quarter turn, eight source rows and eight columns at a time: the rows
// of one destination byte column are gathered (rows beyond the image read
// as empty), turned as one block, and each column that lies in the image
// becomes a whole destination byte. Every destination byte takes its bits
// from exactly one block, so writing it whole into the cleared area sets
// the same bits as setting them one by one.
void quarter_turn(Pc& pc, FarPtr source, FarPtr turned, uint16_t w, uint16_t h,
                  uint16_t source_row_bytes, bool counterclockwise) {
  const uint16_t turned_row_bytes = static_cast<uint16_t>((h - 1) / 8 + 1);
  BitBlockTurn t;
  t.source_segment = source.segment;
  t.target_segment = turned.segment;
  // Bit 7 - k of destination byte b is source row 8b + k (counterclockwise)
  // or h - 1 - 8b - k (clockwise); column x goes to destination row w - 1 - x
  // (counterclockwise) or x.
  t.source_stride = counterclockwise ? source_row_bytes : static_cast<uint16_t>(-source_row_bytes);
  t.target_stride = counterclockwise ? static_cast<uint16_t>(-turned_row_bytes) : turned_row_bytes;
  for (uint16_t b = 0; b < turned_row_bytes; ++b) {
    const uint16_t first_row =
        counterclockwise ? static_cast<uint16_t>(8 * b) : static_cast<uint16_t>(h - 1 - 8 * b);
    t.source_rows = min<uint16_t>(8, static_cast<uint16_t>(h - 8 * b));
    for (uint16_t c = 0; c < source_row_bytes; ++c) {
      const uint16_t first_column = static_cast<uint16_t>(8 * c);
      const uint16_t target_row =
          counterclockwise ? static_cast<uint16_t>(w - 1 - first_column) : first_column;
      t.source_offset = static_cast<uint16_t>(source.offset + first_row * source_row_bytes + c);
      t.target_offset = static_cast<uint16_t>(turned.offset + target_row * turned_row_bytes + b);
      t.target_rows = min<uint16_t>(8, static_cast<uint16_t>(w - first_column));
      pc.far_turn_bit_block(t);
    }
  }
}

// A half turn, a destination byte at a time: byte k of a turned row holds
// source pixels p, p - 1, ..., p - 7 (p = w - 1 - 8k, those below 0 empty),
// which lie in source bytes p / 8 - 1 and p / 8, reversed.
void half_turn(Pc& pc, FarPtr source, FarPtr turned, uint16_t w, uint16_t h, uint16_t row_bytes) {
  for (uint16_t y = 0; y < h; ++y) {
    const uint16_t from = static_cast<uint16_t>(y * row_bytes);
    const uint16_t to = static_cast<uint16_t>((h - 1 - y) * row_bytes);
    for (uint16_t k = 0; k < row_bytes; ++k) {
      const uint16_t p = static_cast<uint16_t>(w - 1 - 8 * k);
      const uint16_t q = static_cast<uint16_t>(p >> 3);
      const uint16_t high =
          q > 0 ? read_image_byte(pc, source, static_cast<uint16_t>(from + q - 1)) : 0;
      const uint16_t pair = static_cast<uint16_t>(
          high << 8 | read_image_byte(pc, source, static_cast<uint16_t>(from + q)));
      const FarPtr at = far_add(turned, static_cast<uint16_t>(to + k));
      pc.poke8(at.segment, at.offset, reversed_bits(static_cast<uint8_t>(pair >> (7 - (p & 7)))));
    }
  }
}

}  // namespace

bool image_call_is_sound(const FarPtr& work_buffer, const ImageCall& call) {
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

void transform_image(Pc& pc, const FarPtr& work_buffer, ImageCall& call) {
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
        pc.poke8(at.segment, at.offset,
                 read_image_byte(pc, call.image, static_cast<uint16_t>(from + i)));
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
    pc.poke16(at.segment, at.offset, 0);
  }

  if (o == 2)
    half_turn(pc, call.image, turned, w, h, source_row_bytes);
  else
    quarter_turn(pc, call.image, turned, w, h, source_row_bytes, o == 1);
  call.image = turned;
}

}  // namespace egadrv
