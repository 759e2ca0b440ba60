#include "driver/text/image.h"

#include "driver/base/word.h"
#include "driver/driver.h"
#include "driver/raster/adapter_setup.h"
#include "driver/raster/byte_write.h"
#include "driver/raster/frame_buffer.h"
#include "driver/state/draw_state_ops.h"
#include "driver/state/mapping.h"
#include "ega/screen.h"

namespace egadrv {
namespace {

// Device pixels cut off by a world overshoot v: 0 for v <= 0, else v / z
// rounded up.
constexpr int16_t cut(int16_t v, uint16_t z) {
  if (v <= 0) return 0;
  const uint16_t q = static_cast<uint16_t>(static_cast<uint16_t>(v) / z);
  return static_cast<int16_t>(q * z == static_cast<uint16_t>(v) ? q : q + 1);
}

// A window-relative world distance in device pixels, truncated toward zero
// on either side of the window's minimum edge.
int16_t device_distance(Drawing& d, int16_t v) {
  if (v >= 0) return static_cast<int16_t>(zoom_lookup(d, static_cast<uint16_t>(v)));
  return static_cast<int16_t>(-static_cast<int16_t>(zoom_lookup(d, static_cast<uint16_t>(-v))));
}

}  // namespace

uint8_t read_image_byte(Pc& pc, FarPtr p, uint16_t offset) {
  const FarPtr at = far_add(p, offset);
  return pc.peek8(at.segment, at.offset);
}

void blit_rows(Raster& r, FarPtr source, uint16_t rows, uint16_t bytes, int16_t dev_x,
               int16_t dev_y) {
  apply_draw_mode(r);
  const uint8_t k = static_cast<uint8_t>(dev_x & 7);
  const int16_t first_column = static_cast<int16_t>(dev_x >> 3);  // byte column, may be < 0
  const int32_t span = int32_t{bytes} + (k != 0 ? 1 : 0);         // frame bytes per row
  // Only the frame-buffer bytes on the screen are written: a window and
  // origin that do not fit the screen may place an image partly or wholly
  // off it, and the rest of the image is drawn as it would be otherwise.
  const int32_t c_from = max<int32_t>(first_column, 0);
  const int32_t c_to = min<int32_t>(int32_t{first_column} + span - 1, bytes_per_row - 1);
  const int32_t r_from = max<int32_t>(0, -int32_t{dev_y});
  const int32_t r_to = min<int32_t>(int32_t{rows} - 1, int32_t{max_y} - dev_y);
  if (c_from > c_to || r_from > r_to) return;

  const uint16_t first_byte = static_cast<uint16_t>(c_from - first_column);
  for (int32_t i = r_from; i <= r_to; ++i) {
    const FarPtr row = far_add(source, static_cast<uint16_t>(i * bytes));
    uint16_t offset = static_cast<uint16_t>(row_start(dev_y + i) + c_from);
    uint16_t j = first_byte;
    uint8_t prev = k != 0 && j > 0 ? read_image_byte(r.pc, row, static_cast<uint16_t>(j - 1)) : 0;
    for (int32_t c = c_from; c <= c_to; ++c, ++j, ++offset) {
      const uint8_t b = j < bytes ? read_image_byte(r.pc, row, j) : 0;
      const uint8_t value =
          k == 0 ? b : static_cast<uint8_t>((b >> k) | static_cast<uint8_t>(prev << (8 - k)));
      prev = b;
      write_mask(r.pc, offset, value);
    }
  }
}

void draw_image_rel(Driver& d, ImageCall call, int16_t dx, int16_t dy) {
  DrawState& s = d.draw;
  const int16_t x = add16(s.current_x, dx);
  const int16_t y = add16(s.current_y, dy);
  move_to(d, x, y);

  const uint16_t z = s.zoom;
  // A zoom divisor of 0 maps nothing: no image is drawn at it.
  if (z == 0) return;
  if (!image_call_is_sound(d.screen.work_buffer, call)) return;

  // The image's extent in world units, in 16-bit arithmetic.
  const int16_t width = static_cast<int16_t>(uint32_t{8} * call.row_bytes * z);
  const int16_t height = static_cast<int16_t>(uint32_t{call.rows} * z);
  if (x > s.clip_xmax || y > s.clip_ymax || add16(x, width) < s.clip_xmin ||
      add16(y, height) < s.clip_ymin)
    return;

  const int16_t top = cut(sub16(s.clip_ymin, y), z);
  const int16_t bottom = cut(sub16(add16(y, static_cast<int16_t>(height - 1)), s.clip_ymax), z);
  const int16_t left = cut(sub16(s.clip_xmin, x), z);
  const int16_t right = cut(sub16(add16(x, static_cast<int16_t>(width - 1)), s.clip_xmax), z);

  const int16_t dev_x = add16(s.origin_x, device_distance(d, sub16(x, s.clip_xmin)));
  const int16_t dev_y = add16(add16(s.origin_y, device_distance(d, sub16(y, s.clip_ymin))), top);

  const int32_t n = int32_t{call.rows} - top - bottom;
  // Clipped at the left or right: partly visible bytes are dropped whole.
  const bool clipped = left != 0 || right != 0;
  const uint16_t skip_left = static_cast<uint16_t>(static_cast<uint16_t>(left + 7) / 8);
  const uint16_t skip_right = static_cast<uint16_t>(static_cast<uint16_t>(right + 7) / 8);
  const int32_t bytes = int32_t{call.row_bytes} - skip_left - skip_right;
  if (n <= 0 || (clipped && bytes <= 0)) return;
  if (call.orientation != 0) transform_image(d.pc, d.screen.work_buffer, call);
  const uint16_t first = static_cast<uint16_t>(uint32_t{call.row_bytes} * top + skip_left);
  if (!clipped) {
    blit_rows(d, far_add(call.image, first), static_cast<uint16_t>(n), call.row_bytes, dev_x,
              dev_y);
    return;
  }
  const int16_t row_x = add16(dev_x, static_cast<int16_t>(8 * skip_left));
  // Only the rows that fall on the screen are visited.
  for (int32_t i = max<int32_t>(0, -int32_t{dev_y}); i < n && int32_t{dev_y} + i <= max_y; ++i) {
    const uint16_t start = static_cast<uint16_t>(first + uint32_t{call.row_bytes} * i);
    blit_rows(d, far_add(call.image, start), 1, static_cast<uint16_t>(bytes), row_x,
              static_cast<int16_t>(dev_y + i));
  }
}

void draw_image_rel(Driver& d, FarPtr image, uint16_t rows, uint16_t row_bytes, int16_t dx,
                    int16_t dy, uint16_t last_column, uint16_t last_row, uint8_t orientation) {
  draw_image_rel(d, ImageCall{image, rows, row_bytes, last_column, last_row, orientation}, dx, dy);
}

}  // namespace egadrv
