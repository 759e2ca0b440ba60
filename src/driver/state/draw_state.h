#pragma once

#include <stdint.h>

namespace egadrv {

// The constant the handshake reports beside the limits.
inline constexpr uint16_t device_word = 2;

inline constexpr uint16_t table_zoom_none = 0xFFFF;

// The settings of the drawing state, with their load-time values: what
// save_state keeps and restore_state brings back, as one record.
struct DrawSettings {
  uint8_t color = 0x0F;
  uint16_t zoom = 1;
  int16_t current_x = 0;
  int16_t current_y = 0;
  int16_t clip_xmin = 0;
  int16_t clip_ymin = 0;
  int16_t clip_xmax = 0;
  int16_t clip_ymax = 0;
  int16_t origin_x = 0;
  int16_t origin_y = 0;
};

// Copies the settings field by field: a copy of the whole record would be
// one block move, which the 16-bit build makes a string instruction, and the
// genuine image has none (scripts/check-image-code.sh).
constexpr void copy_settings(DrawSettings& to, const DrawSettings& from) {
  to.color = from.color;
  to.zoom = from.zoom;
  to.current_x = from.current_x;
  to.current_y = from.current_y;
  to.clip_xmin = from.clip_xmin;
  to.clip_ymin = from.clip_ymin;
  to.clip_xmax = from.clip_xmax;
  to.clip_ymax = from.clip_ymax;
  to.origin_x = from.origin_x;
  to.origin_y = from.origin_y;
}
static_assert(sizeof(DrawSettings) == 20, "copy_settings copies every setting");

// The one drawing state: the settings (reached as d.draw.color and so on),
// the ZoomTable's bookkeeping, which save and restore leave alone, and the
// saved settings.
struct DrawState : DrawSettings {
  uint16_t table_zoom = table_zoom_none;  // divisor the ZoomTable holds
  uint16_t zoom_table = 0;                // DOS paragraph of the ZoomTable; 0 = none
  // Entries the ZoomTable's block offers through its one segment (0 = none);
  // a rebuild that would need more is refused.
  uint16_t zoom_table_entries = 0;
  // Entries 0 .. zoom_table_built - 1 hold the mapping for table_zoom (the
  // identity while table_zoom is none); lookups never read past them.
  uint16_t zoom_table_built = 0;
  DrawSettings saved;
};

}  // namespace egadrv
