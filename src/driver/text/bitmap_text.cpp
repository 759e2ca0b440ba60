#include "driver/text/bitmap_text.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/frame/adapter_description.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/text/bitmap_font.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

constexpr int16_t cell_width = 8;
constexpr int16_t cell_height = 8;
constexpr uint8_t bar_flag = 0x80;
constexpr uint8_t code_mask = 0x7F;

// Eight pixels starting k columns into the byte at `offset`: one byte when
// k = 0, otherwise the high part here and the low bits of `bits` at the top
// of the next byte.
inline void write_shifted(Driver& d, uint16_t offset, uint8_t bits, uint8_t k) {
  if (k == 0) {
    write_mask(d.pc, offset, bits);
    return;
  }
  write_mask(d.pc, offset, static_cast<uint8_t>(bits >> k));
  write_mask(d.pc, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(bits << (8 - k)));
}

}  // namespace

void draw_char(Driver& d, uint8_t ch, int16_t dev_x, int16_t dev_y) {
  apply_draw_mode(d);
  const uint8_t code = ch & code_mask;
  if (code < bitmap_font_first) return;
  // Only a cell that lies wholly on the screen is drawn. The window and
  // origin are the host's to choose and may put a character off the screen;
  // such a character is dropped whole, as one outside the window is.
  if (dev_x < 0 || dev_x > max_x - (cell_width - 1) || dev_y < cell_height - 1 || dev_y > max_y)
    return;

  const uint8_t k = static_cast<uint8_t>(dev_x & 7);
  d.pc.vram_glyph_rows(GlyphRows{pixel_address(dev_x, dev_y), glyph_bytes(code), glyph_rows, k});

  if ((ch & bar_flag) != 0) {
    // The bar sits one scan line higher over a cell that starts on a byte
    // boundary. Over a cell on one of the top scan lines it would lie above
    // the screen; it is then left out and the character stands without it.
    const int16_t bar_y = add16(dev_y, k == 0 ? -10 : -9);
    if (bar_y >= 0) write_shifted(d, pixel_address(dev_x, bar_y), 0xFF, k);
  }
}

void draw_string(Driver& d, CountedText text, int16_t x, int16_t y) {
  const DrawState& s = d.draw;
  const uint8_t n = text_byte(d, text, 0);
  if (s.zoom != 1 || n == 0) return;
  if (add16(x, static_cast<int16_t>(cell_width * n)) < s.clip_xmin || x > s.clip_xmax ||
      y > s.clip_ymax || add16(y, -(cell_height - 1)) < s.clip_ymin)
    return;

  const int16_t dev_x = add16(add16(x, static_cast<int16_t>(-s.clip_xmin)), s.origin_x);
  const int16_t dev_y = add16(add16(y, static_cast<int16_t>(-s.clip_ymin)), s.origin_y);
  for (uint8_t i = 0; i < n; ++i) {
    const int16_t step = static_cast<int16_t>(cell_width * i);
    const int16_t wx = add16(x, step);
    if (wx < s.clip_xmin) continue;
    // A character is drawn only when its whole cell and one column more
    // fit: wx + 8, not wx + 7, is tested.
    if (add16(wx, cell_width) > s.clip_xmax) break;
    draw_char(d, text_byte(d, text, static_cast<uint8_t>(i + 1)), add16(dev_x, step), dev_y);
  }
}

void show_banner(Driver& d) {
  constexpr int16_t banner_line = 28;
  const char* const texts[] = {adapter_description, version_text};
  int16_t dev_x = 0;
  for (const char* text : texts) {
    for (uint8_t i = 0; i < 0xFF; ++i) {
      const uint8_t ch = static_cast<uint8_t>(text[i]) & code_mask;
      if (ch == 0) break;
      if (ch >= bitmap_font_first) draw_char(d, ch, dev_x, banner_line);
      dev_x = add16(dev_x, cell_width);
    }
  }
}

}  // namespace egadrv
