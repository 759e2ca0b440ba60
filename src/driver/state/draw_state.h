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

// Copies the settings a byte at a time: a copy of the whole record would be
// one block move, which the 16-bit build makes a string instruction, and the
// genuine image has none (scripts/check-image-code.sh); a loop is smaller
// than a copy field by field.
inline void copy_settings(DrawSettings& to, const DrawSettings& from) {
  auto* t = reinterpret_cast<unsigned char*>(&to);
  const auto* f = reinterpret_cast<const unsigned char*>(&from);
  for (uint8_t i = 0; i < sizeof(DrawSettings); ++i)
    t[i] = f[i];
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
