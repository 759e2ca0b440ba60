#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ega/screen.h"
#include "pcmodel/machine.h"
#include "pcmodel/trace.h"

namespace egadrv::testing {

using Point = std::pair<int, int>;  // (x, y) on the device
using PixelSet = std::set<Point>;

inline PixelSet pixel_set(std::initializer_list<Point> pixels) {
  return PixelSet(pixels);
}

// The smallest rectangle holding some pixels, corners included.
struct Box {
  int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  bool operator==(const Box&) const = default;
};

inline Box box(int x0, int y0, int x1, int y1) {
  return Box{x0, y0, x1, y1};
}

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  if (b.empty()) return os << "(nothing)";
  return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// Joins picture rows, each followed by a newline as picture() writes them.
inline std::string art(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) {
    out += row;
    out += '\n';
  }
  return out;
}

// What a test looks at on an emulated PC: the visible screen as a picture,
// as lit points, as bytes; the planes; the trace; DOS memory. Both
// fixtures (driver_fixture.h, host_fixture.h) are one of these.
class MachineView {
 public:
  explicit MachineView(pcmodel::Machine& machine) : machine_(machine) {}

  pcmodel::Machine& machine() const { return machine_; }
  pcmodel::EgaAdapter& adapter() const { return machine_.adapter; }
  pcmodel::Memory& memory() const { return machine_.memory; }
  pcmodel::Trace& trace() const { return machine_.trace; }

  // The visible screen.
  bool pixel(int x, int y) const { return adapter().pixel(x, y); }
  // The one picture convention: w columns by h scan lines of the visible
  // screen from device (x, y), one text row per scan line, each followed
  // by a newline; '#' lit, '.' dark.
  std::string picture(int x, int y, int w, int h) const {
    std::string out;
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col)
        out += pixel(col, row) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  // Every lit pixel, row by row.
  std::vector<Point> lit() const {
    std::vector<Point> points;
    const std::vector<uint8_t> bytes = rows();
    for (int y = 0; y < screen_rows; ++y)
      for (int x = 0; x < screen_width; ++x)
        if (bytes[y * bytes_per_row + x / 8] & (0x80 >> (x & 7))) points.emplace_back(x, y);
    return points;
  }
  int lit_count() const {
    int n = 0;
    for (uint8_t byte : rows())
      for (int b = 0; b < 8; ++b)
        n += (byte >> b) & 1;
    return n;
  }
  // The smallest rectangle holding every lit pixel of the region, corners
  // included.
  Box lit_box(int x0 = 0, int y0 = 0, int x1 = max_x, int y1 = max_y) const {
    Box b;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (pixel(x, y))
          b = Box{std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
  }
  // The visible screen as bytes, 80 a scan line, the leftmost pixel in bit 7.
  std::vector<uint8_t> rows() const { return adapter().visible_rows(); }
  void clear() const { adapter().clear_memory(); }

  // The planes.
  uint8_t plane(int p, uint16_t offset) const { return adapter().plane_byte(p, offset); }
  // All four planes of the visible offsets, one packed word per offset.
  std::vector<uint32_t> planes() const {
    const std::vector<uint32_t>& all = adapter().packed_planes();
    return std::vector<uint32_t>(all.begin(), all.begin() + visible_bytes);
  }
  // The pixels whose bit is set in plane `p`, over the visible offsets.
  PixelSet plane_pixels(int p = 0) const {
    PixelSet pixels;
    for (uint16_t o = 0; o < visible_bytes; ++o) {
      const uint8_t bits = plane(p, o);
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) pixels.insert({(o % bytes_per_row) * 8 + b, o / bytes_per_row});
    }
    return pixels;
  }
  // Fills the four planes of every offset beyond the visible ones with a
  // marker, so a stray write there shows.
  void mark_spare_memory() const {
    for (uint32_t o = visible_bytes; o < pcmodel::EgaAdapter::kOffsets; ++o)
      for (int p = 0; p < 4; ++p)
        adapter().set_plane_byte(p, static_cast<uint16_t>(o), spare_marker(o, p));
  }
  bool spare_memory_intact() const {
    for (uint32_t o = visible_bytes; o < pcmodel::EgaAdapter::kOffsets; ++o)
      for (int p = 0; p < 4; ++p)
        if (plane(p, static_cast<uint16_t>(o)) != spare_marker(o, p)) return false;
    return true;
  }
  // Whether every plane beyond the visible offsets is still 0.
  bool spare_memory_untouched() const {
    const std::vector<uint32_t>& all = adapter().packed_planes();
    for (uint32_t o = visible_bytes; o < all.size(); ++o)
      if (all[o] != 0) return false;
    return true;
  }

  // The trace.
  void start_trace() const {
    trace().clear();
    trace().set_enabled(true);
  }
  // The recorded events in their text form ("out 3c4 02", "rd 0", "wr 0 3c").
  std::vector<std::string> trace_lines() const { return trace_lines_of(nullptr); }
  // Only the events of one kind, in order.
  std::vector<std::string> trace_lines(pcmodel::TraceEvent::Kind kind) const {
    return trace_lines_of(&kind);
  }
  std::vector<std::string> port_lines() const {
    return trace_lines(pcmodel::TraceEvent::Kind::port_out);
  }
  size_t trace_count(pcmodel::TraceEvent::Kind kind) const {
    size_t n = 0;
    for (const pcmodel::TraceEvent& e : trace().events())
      n += e.kind == kind;
    return n;
  }

  // DOS memory.
  // The largest free block, in paragraphs, as DOS reports it to a request
  // it refuses (which first joins neighbouring free blocks).
  uint16_t largest_free() const { return machine_.dos.allocate(0xFFFF).largest; }
  // Takes free memory until the largest free block is exactly `paragraphs`.
  void leave_free(uint16_t paragraphs) const {
    const uint16_t largest = largest_free();
    ASSERT_GT(largest, paragraphs + 1);
    ASSERT_TRUE(machine_.dos.allocate(static_cast<uint16_t>(largest - paragraphs - 1)).ok);
    ASSERT_EQ(largest_free(), paragraphs);
  }

 private:
  static uint8_t spare_marker(uint32_t o, int p) {
    return static_cast<uint8_t>((o * 7 + p * 61) | 1);
  }
  std::vector<std::string> trace_lines_of(const pcmodel::TraceEvent::Kind* kind) const {
    std::vector<std::string> lines;
    for (const pcmodel::TraceEvent& e : trace().events())
      if (!kind || e.kind == *kind) lines.push_back(pcmodel::Trace::format(e));
    return lines;
  }

  pcmodel::Machine& machine_;
};

}  // namespace egadrv::testing
