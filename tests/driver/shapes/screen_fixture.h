#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/raster/adapter_setup.h"
#include "driver/state/draw_state_ops.h"
#include "host/host.h"

namespace egadrv::test {

// Slots drawn through in these tests.
inline constexpr uint8_t slot_show_cursor_no = 13;
inline constexpr uint8_t slot_set_cursor_style_no = 14;
inline constexpr uint8_t slot_thick_arc_no = 17;
inline constexpr uint8_t slot_oval_no = 21;
inline constexpr uint8_t slot_oval_rel_no = 22;
inline constexpr uint8_t slot_draw_track_no = 41;
inline constexpr uint8_t slot_draw_track_rel_no = 42;

// A host with the driver loaded and its screen open (buffers for divisors
// up to 16), window = the whole screen at divisor 1, colour 1, OR.
class Screen {
 public:
  Screen() {
    host.init(0xA55A);
    const FarPtr out = host.reserve(4);
    open_display(d(), out, 16, far_add(out, 2));
    window(0, 0, 639, 349);
    color(1);
  }

  Driver& d() { return host.driver(); }
  pcmodel::EgaAdapter& adapter() { return host.machine().adapter; }

  void window(int xmin, int ymin, int xmax, int ymax) {
    set_clip_window(d(), s16(xmin), s16(ymin), s16(xmax), s16(ymax));
  }
  void origin(int x, int y) { set_origin(d(), s16(x), s16(y)); }
  void zoom(int n) { set_zoom(d(), static_cast<uint16_t>(n)); }
  void color(int i) { set_color(d(), static_cast<uint16_t>(i)); }
  void xor_mode() { set_xor_mode(d()); }
  void or_mode() { set_or_mode(d()); }
  void move(int x, int y) { move_to(d(), s16(x), s16(y)); }

  void call(uint8_t slot, std::initializer_list<int> args) {
    std::vector<uint32_t> words;
    for (int a : args)
      words.push_back(static_cast<uint16_t>(a));
    host.call(slot, words);
  }
  void oval(int x, int y, int rx, int ry, int filled) {
    call(slot_oval_no, {x, y, rx, ry, filled});
  }
  void track(int x1, int y1, int x2, int y2, int width, int kind) {
    call(slot_draw_track_no, {x1, y1, x2, y2, width, kind});
  }
  void arc(int cx, int cy, int x1, int y1, int x2, int y2, int r, int width) {
    call(slot_thick_arc_no, {cx, cy, x1, y1, x2, y2, r, width});
  }

  std::pair<int, int> current() { return {d().draw.current_x, d().draw.current_y}; }

  bool pixel(int x, int y) { return adapter().pixel(x, y); }
  // Rows y0..y1 of columns x0..x1, '#' for a lit pixel, one line per row.
  std::string picture(int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x)
        out += pixel(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  // Every lit pixel, row by row.
  std::vector<std::pair<int, int>> lit() {
    std::vector<std::pair<int, int>> points;
    const std::vector<uint8_t> rows = adapter().visible_rows();
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (rows[y * 80 + x / 8] & (0x80 >> (x & 7))) points.push_back({x, y});
    return points;
  }
  std::vector<uint8_t> rows() { return adapter().visible_rows(); }
  // All four planes of the visible picture.
  std::vector<uint32_t> planes() {
    const std::vector<uint32_t>& all = adapter().packed_planes();
    return std::vector<uint32_t>(all.begin(), all.begin() + 28000);
  }
  void clear() { adapter().clear_memory(); }

  host::Host host;

 private:
  static int16_t s16(int v) { return static_cast<int16_t>(v); }
};

// Lit extent of one scan line: first and last lit column, and whether every
// pixel between them is lit; first = -1 for an empty line.
struct RowExtent {
  int first = -1;
  int last = -1;
  bool solid = true;
  bool operator==(const RowExtent&) const = default;
};

inline std::vector<RowExtent> row_extents(const std::vector<uint8_t>& rows) {
  std::vector<RowExtent> out(350);
  for (int y = 0; y < 350; ++y) {
    RowExtent& e = out[y];
    for (int x = 0; x < 640; ++x) {
      if (!(rows[y * 80 + x / 8] & (0x80 >> (x & 7)))) continue;
      if (e.first < 0) e.first = x;
      if (e.last >= 0 && x != e.last + 1) e.solid = false;
      e.last = x;
    }
  }
  return out;
}

}  // namespace egadrv::test
