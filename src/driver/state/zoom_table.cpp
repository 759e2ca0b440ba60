/*
 * Keeps a table in host memory that turns division by the zoom divisor into one word read. A block
 * is sized, adopted with an identity fill, then rebuilt in place when set_zoom asks for another
 * divisor. zoom_table_built is the limit shared with zoom_lookup, which reads only entries below
 * it.
 */
#include "driver/state/zoom_table.h"

#include "driver/state/drawing.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

void fill_words(Pc& pc, uint16_t segment, uint16_t offset, uint16_t count, uint16_t value) {
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2))
    pc.poke16(segment, offset, value);
}

}  // namespace

uint16_t zoom_table_size_entries(uint16_t max_zoom) {
  const uint32_t entries = static_cast<uint32_t>(max_zoom) * static_cast<uint32_t>(screen_width);
  // A divisor of 0, or one whose product leaves 16 bits, gets one full segment.
  if (entries == 0 || entries > 0xFFFF) return zoom_table_addressable;
  return static_cast<uint16_t>(entries);
}

uint16_t zoom_table_paragraphs(uint16_t max_zoom) {
  // Eight 2-byte entries fill a paragraph: a divisor of 2 needs 1280 entries, so 160 paragraphs
  // and the spare make 161.
  return static_cast<uint16_t>((zoom_table_size_entries(max_zoom) >> 3) + 1);
}

// Out of line: its callers' copies cost more than the call.
[[gnu::noinline]] void adopt_zoom_table(Drawing& d, uint16_t paragraph, uint16_t paragraphs) {
  DrawState& s = d.draw;
  // 8 entries per paragraph; a block above 64 KB is only reached up to entry 32767.
  const uint32_t in_block = static_cast<uint32_t>(paragraphs) * 8;
  const uint16_t entries =
      in_block < zoom_table_addressable ? static_cast<uint16_t>(in_block) : zoom_table_addressable;
  s.zoom_table = paragraph;
  s.zoom_table_entries = entries;
  for (uint16_t i = 0; i < entries; ++i)
    d.pc.poke16(paragraph, static_cast<uint16_t>(i << 1), i);
  s.zoom_table_built = entries;
}

void drop_zoom_table(Drawing& d) {
  // With zoom_table_built at 0, zoom_lookup stops reading the block.
  d.draw.zoom_table = 0;
  d.draw.zoom_table_entries = 0;
  d.draw.zoom_table_built = 0;
}

uint16_t zoom_run_count(uint16_t divisor) {
  const uint32_t full = static_cast<uint32_t>(divisor) * static_cast<uint32_t>(screen_width);
  if (full <= zoom_built_max) return static_cast<uint16_t>(screen_width);
  // Divisor 52 would need 33280 entries, so it gets 630 runs, 32760 entries.
  return static_cast<uint16_t>(zoom_built_max / divisor);
}

bool build_zoom_table(Drawing& d, uint16_t divisor) {
  DrawState& s = d.draw;
  if (s.zoom_table == 0 || divisor == 0) return false;
  const uint16_t count = zoom_run_count(divisor);
  if (count == 0) return false;
  const uint32_t needed = static_cast<uint32_t>(count) * divisor;
  // Refusing before the first write keeps the previous table and its built count valid.
  if (needed > s.zoom_table_entries) return false;
  uint16_t offset = 0;
  for (uint16_t value = 0; value < count; ++value) {
    fill_words(d.pc, s.zoom_table, offset, divisor, value);
    // The offset counts bytes; at most 32767 entries are written, so no write wraps onto entry 0.
    offset = static_cast<uint16_t>(offset + 2 * divisor);
  }
  s.zoom_table_built = static_cast<uint16_t>(needed);
  return true;
}

}  // namespace egadrv
