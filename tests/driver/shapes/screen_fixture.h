#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "host/host.h"

namespace egadrv::test {

// Slots called in these tests.
inline constexpr uint8_t slot_open_display_no = 0;
inline constexpr uint8_t slot_acquire_buffers_no = 2;
inline constexpr uint8_t slot_release_buffers_no = 3;
inline constexpr uint8_t slot_set_color_no = 8;
inline constexpr uint8_t slot_set_zoom_no = 10;
inline constexpr uint8_t slot_set_clip_window_no = 11;
inline constexpr uint8_t slot_set_origin_no = 12;
inline constexpr uint8_t slot_show_cursor_no = 13;
inline constexpr uint8_t slot_set_cursor_style_no = 14;
inline constexpr uint8_t slot_thick_arc_no = 17;
inline constexpr uint8_t slot_oval_no = 21;
inline constexpr uint8_t slot_oval_rel_no = 22;
inline constexpr uint8_t slot_move_to_no = 30;
inline constexpr uint8_t slot_draw_track_no = 41;
inline constexpr uint8_t slot_draw_track_rel_no = 42;
inline constexpr uint8_t slot_set_xor_mode_no = 46;
inline constexpr uint8_t slot_set_or_mode_no = 47;

// A host with the driver loaded and its screen open (buffers for divisors
// up to 16), window = the whole screen at divisor 1, colour 1, OR; every
// setting goes through the entry slots.
class Screen {
 public:
  Screen() {
    host.init(0xA55A);
    const FarPtr out = host.reserve(4);
    host.call(slot_open_display_no, {far(out), 16, far(far_add(out, 2))});
    window(0, 0, 639, 349);
    color(1);
  }

  Driver& d() { return host.driver(); }
  pcmodel::EgaAdapter& adapter() { return host.machine().adapter; }

  void window(int xmin, int ymin, int xmax, int ymax) {
    call(slot_set_clip_window_no, {xmin, ymin, xmax, ymax});
  }
  void origin(int x, int y) { call(slot_set_origin_no, {x, y}); }
  void zoom(int n) { call(slot_set_zoom_no, {n}); }
  void color(int i) { call(slot_set_color_no, {i}); }
  void xor_mode() { call(slot_set_xor_mode_no, {}); }
  void or_mode() { call(slot_set_or_mode_no, {}); }
  void move(int x, int y) { call(slot_move_to_no, {x, y}); }
  void release_buffers() { call(slot_release_buffers_no, {}); }
  // acquire_buffers through its slot; returns the error byte.
  uint8_t acquire_buffers(int max_zoom) {
    const FarPtr out = host.reserve(4);
    host.call(slot_acquire_buffers_no,
              {far(out), static_cast<uint16_t>(max_zoom), far(far_add(out, 2))});
    return host.machine().memory.read8(out.segment, static_cast<uint16_t>(out.offset + 2));
  }
  // Takes DOS memory until the largest free block has `paragraphs`.
  void leave_free(uint16_t paragraphs) {
    pcmodel::Dos& dos = host.machine().dos;
    const uint16_t largest = dos.allocate(0xFFFF).largest;
    if (largest > paragraphs + 1) dos.allocate(static_cast<uint16_t>(largest - paragraphs - 1));
  }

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
  static uint32_t far(FarPtr p) { return (uint32_t{p.segment} << 16) | p.offset; }
};

// Lit extent of one scan line: first and last lit column, and whether every
// pixel between them is lit; first = -1 for an empty line.
struct RowExtent {
  int first = -1;
  int last = -1;
  bool solid = true;
  bool operator==(const RowExtent&) const = default;
};

inline void PrintTo(const RowExtent& e, std::ostream* os) {
  *os << e.first << ".." << e.last << (e.solid ? "" : " gaps");
}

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
