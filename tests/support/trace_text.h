#pragma once

// Expected trace lines, written the way the trace itself writes them
// (pcmodel::Trace::format), for tests that work out the accesses a
// primitive should make.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "pcmodel/trace.h"

namespace egadrv::testing {

// "rd 1f4": a read of video offset `offset`.
inline std::string read_line(uint16_t offset) {
  return pcmodel::Trace::format({pcmodel::TraceEvent::Kind::vram_read, 0, offset, 0, {}});
}
// "wr 1f4 3c": a write of `value` to video offset `offset`.
inline std::string write_line(uint16_t offset, uint8_t value) {
  return pcmodel::Trace::format({pcmodel::TraceEvent::Kind::vram_write, 0, offset, value, {}});
}
// "out 3ce 05": a byte written to a port.
inline std::string out_line(uint16_t port, uint8_t value) {
  return pcmodel::Trace::format({pcmodel::TraceEvent::Kind::port_out, 0, port, value, {}});
}

using TraceLines = std::vector<std::string>;

// The port writes of the adapter set-ups (raster/adapter_setup.h), in order:
// Map Mask the planes, Function Select the operation.
inline TraceLines draw_mode_ports(uint8_t plane_mask, uint8_t raster_op) {
  return {"out 3c4 02", out_line(0x3C5, plane_mask), "out 3ce 03", out_line(0x3CF, raster_op)};
}
inline TraceLines xor_ports(uint8_t raster_op) {
  return {"out 3ce 03", out_line(0x3CF, raster_op)};
}
// Write mode 1 (the latches copied) and Map Mask the planes.
inline TraceLines latch_copy_ports(uint8_t plane_mask) {
  return {"out 3ce 05", "out 3cf 01", "out 3c4 02", out_line(0x3C5, plane_mask)};
}
// Back to write mode 0 and OR, as the adapter stands between slots.
inline TraceLines reset_write_mode_ports() {
  return {"out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 10"};
}
inline TraceLines draw_planes_ports(uint8_t plane_mask) {
  return {"out 3c4 02", out_line(0x3C5, plane_mask)};
}
// Write mode 0, AND, every plane: what clears pixels.
inline TraceLines clear_mode_ports() {
  return {"out 3ce 05", "out 3cf 00", "out 3ce 03", "out 3cf 08", "out 3c4 02", "out 3c5 0f"};
}

// The parts one after the other.
inline TraceLines joined(std::initializer_list<TraceLines> parts) {
  TraceLines lines;
  for (const TraceLines& part : parts)
    lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

}  // namespace egadrv::testing
