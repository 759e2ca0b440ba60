#include "driver/text/bitmap_text.h"

#include "driver/base/word.h"
#include "driver/interface/adapter_description.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/draw_mode.h"
#include "driver/raster/frame_buffer.h"
#include "driver/state/drawing.h"
#include "driver/text/bitmap_font.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

constexpr int16_t cell_width = 8;
constexpr int16_t cell_height = 8;
constexpr uint8_t bar_flag = 0x80;
constexpr uint8_t code_mask = 0x7F;

// A row of character cells 8 pixels apart, one for each of the bytes first
// to last of `text`: cell i (0 = the first) holds byte first + i, lies at
// world column x + 8 i and at device column dev_x + 8 i, all on device row
// dev_y. Cells left of x_min are passed over; the first one whose column
// plus 8 lies right of x_max ends the row.
struct CellRow {
  CountedText text;
  uint8_t first;
  uint8_t last;
  int16_t x;
  int16_t x_min;
  int16_t x_max;
  int16_t dev_x;
  int16_t dev_y;
};

// Every cell of the row that is not passed over or beyond the end gets the
// draw mode. Then only a cell that lies wholly on the screen is drawn: the
// window and origin are the host's to choose and may put a character off
// the screen; such a character is dropped whole, as one outside the window
// is. The cells share their row and, lying 8 apart, their column within a
// byte, so what depends on those is worked out once.
void draw_cells(Raster& r, const CellRow& row) {
  const uint8_t k = static_cast<uint8_t>(row.dev_x & 7);
  // A cell is on the screen when its column is below `columns_end`: no
  // column is when its rows are not.
  const bool row_fits = row.dev_y >= cell_height - 1 && row.dev_y <= max_y;
  const uint16_t columns_end = row_fits ? max_x - (cell_width - 1) + 1 : 0;
  const uint16_t bottom = row_fits ? row_start(row.dev_y) : 0;
  // A bar sits 9 scan lines above the bottom row, k columns into its byte
  // and the next; over a cell that starts on a byte boundary, one byte 10
  // lines above. Over a cell on one of the top scan lines it would lie above
  // the screen; it is then left out and the character stands without it.
  // (For a row on the screen dev_y - rise does not wrap.)
  const int16_t rise = k == 0 ? 10 : 9;
  const bool bar_fits = row.dev_y >= rise;
  const uint16_t bar_above = static_cast<uint16_t>(bytes_per_row * rise);
  const uint16_t bar_bits = static_cast<uint16_t>(0xFF00 >> k);  // the high part, then the low bits
  int16_t x = row.x;
  int16_t dev_x = row.dev_x;
  for (uint8_t i = row.first;; ++i) {
    if (x >= row.x_min) {
      // A character is drawn only when its whole cell and one column more
      // fit: x + 8, not x + 7, is tested.
      if (add16(x, cell_width) > row.x_max) return;
      // text_byte in line: a call would cost the loop its registers.
      const FarPtr at = far_add(row.text.host, i);
      const uint8_t ch =
          row.text.local != nullptr ? row.text.local[i] : r.pc.peek8(at.segment, at.offset);
      send_draw_mode(r.pc, r.raster);
      const uint8_t code = ch & code_mask;
      if (code >= bitmap_font_first && static_cast<uint16_t>(dev_x) < columns_end) {
        const uint16_t bottom_byte =
            static_cast<uint16_t>(bottom + (static_cast<uint16_t>(dev_x) >> 3));
        r.pc.vram_glyph_rows(GlyphRows{bottom_byte, glyph_bytes(code), glyph_rows, k});
        if ((ch & bar_flag) != 0 && bar_fits) {
          const uint16_t at = sub16u(bottom_byte, bar_above);
          write_mask(r.pc, at, static_cast<uint8_t>(bar_bits >> 8));
          if (k != 0)
            write_mask(r.pc, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(bar_bits));
        }
      }
    }
    if (i == row.last) return;
    x = add16(x, cell_width);
    dev_x = add16(dev_x, cell_width);
  }
}

}  // namespace

void draw_char(Raster& r, uint8_t ch, int16_t dev_x, int16_t dev_y) {
  // One cell at world column 0 of a window that admits it.
  draw_cells(r, CellRow{CountedText{FarPtr{0, 0}, &ch}, 0, 0, 0, 0, cell_width, dev_x, dev_y});
}

void draw_string(Drawing& d, CountedText text, int16_t x, int16_t y) {
  const DrawState& s = d.draw;
  const uint8_t n = text_byte(d.pc, text, 0);
  if (s.zoom != 1 || n == 0) return;
  if (add16(x, static_cast<int16_t>(cell_width * n)) < s.clip_xmin || x > s.clip_xmax ||
      y > s.clip_ymax || add16(y, -(cell_height - 1)) < s.clip_ymin)
    return;

  const int16_t dev_x = add16(add16(x, static_cast<int16_t>(-s.clip_xmin)), s.origin_x);
  const int16_t dev_y = add16(add16(y, static_cast<int16_t>(-s.clip_ymin)), s.origin_y);
  draw_cells(d, CellRow{text, 1, n, x, s.clip_xmin, s.clip_xmax, dev_x, dev_y});
}

namespace {

// The banner's texts are the driver's own: characters of the font without a
// bar, perhaps followed by characters below the font's first, which take a
// column each and show nothing. So each is one row of cells, its visible
// characters, in a window that admits them all.
constexpr uint8_t visible_length(const char* text) {
  uint8_t n = 0;
  while (static_cast<uint8_t>(text[n]) >= bitmap_font_first)
    ++n;
  return n;
}
constexpr bool plain_banner_text(const char* text) {
  const uint8_t visible = visible_length(text);
  uint16_t n = 0;
  for (; text[n] != 0; ++n) {
    const uint8_t ch = static_cast<uint8_t>(text[n]);
    if ((ch & bar_flag) != 0 || (n >= visible && ch >= bitmap_font_first)) return false;
  }
  return visible > 0 && n < 0xFF;
}
static_assert(plain_banner_text(adapter_description) && plain_banner_text(version_text));

CellRow banner_row(const char* text, int16_t dev_x) {
  constexpr int16_t banner_line = 28;
  return CellRow{CountedText{FarPtr{0, 0}, reinterpret_cast<const uint8_t*>(text)},
                 0,
                 static_cast<uint8_t>(visible_length(text) - 1),
                 0,
                 0,
                 INT16_MAX,
                 dev_x,
                 banner_line};
}

}  // namespace

void show_banner(Raster& r) {
  draw_cells(r, banner_row(adapter_description, 0));
  draw_cells(r, banner_row(version_text,
                           static_cast<int16_t>(cell_width * (sizeof adapter_description - 1))));
}

}  // namespace egadrv
