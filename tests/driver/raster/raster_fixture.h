#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "pcmodel/machine.h"
#include "pcmodel/trace.h"

namespace egadrv::testing {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// One emulated PC with a driver on it, straight after load: plane mask
// 0xFF, OR, every plane of every offset 0.
struct RasterFixture {
  pcmodel::Machine m;
  Pc pc{m};
  Driver d{pc};

  // The pixels set in plane `plane` of the visible picture.
  PixelSet lit(int plane = 0) const {
    PixelSet pixels;
    for (uint16_t o = 0; o < 28000; ++o) {
      uint8_t bits = m.adapter.plane_byte(plane, o);
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) pixels.insert({(o % 80) * 8 + b, o / 80});
    }
    return pixels;
  }

  uint8_t plane(int p, uint16_t offset) const { return m.adapter.plane_byte(p, offset); }

  // Fills the four planes of every offset from 28000 on with a marker, so a
  // stray write beyond the picture shows.
  void mark_spare_memory() {
    for (uint32_t o = 28000; o < 65536; ++o)
      for (int p = 0; p < 4; ++p)
        m.adapter.set_plane_byte(p, static_cast<uint16_t>(o), marker(o, p));
  }
  bool spare_memory_intact() const {
    for (uint32_t o = 28000; o < 65536; ++o)
      for (int p = 0; p < 4; ++p)
        if (m.adapter.plane_byte(p, static_cast<uint16_t>(o)) != marker(o, p)) return false;
    return true;
  }

  void start_trace() {
    m.trace.clear();
    m.trace.set_enabled(true);
  }
  // The recorded events in their text form ("out 3c4 02", "rd 0", "wr 0 3c").
  std::vector<std::string> trace_lines() const {
    std::vector<std::string> lines;
    for (const auto& e : m.trace.events())
      lines.push_back(pcmodel::Trace::format(e));
    return lines;
  }
  // Only the port writes, in order.
  std::vector<std::string> port_lines() const {
    std::vector<std::string> lines;
    for (const auto& e : m.trace.events())
      if (e.kind == pcmodel::TraceEvent::Kind::port_out) lines.push_back(pcmodel::Trace::format(e));
    return lines;
  }

 private:
  static uint8_t marker(uint32_t o, int p) { return static_cast<uint8_t>((o * 7 + p * 61) | 1); }
};

inline PixelSet pixel_set(std::initializer_list<Pixel> pixels) {
  return PixelSet(pixels);
}

}  // namespace egadrv::testing
