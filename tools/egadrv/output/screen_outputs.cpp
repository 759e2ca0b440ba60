/*
 * Turns what a run left, in the adapter, a row capture or a trace, into the complete bytes of an
 * output file. Pictures pass as packed rows to pbm_file or encode_png, stretched by aspect_rows
 * first if asked; planes and trace text are assembled here.
 */
#include "egadrv/output/screen_outputs.h"

#include "ega/screen.h"
#include "egadrv/output/pbm.h"
#include "egadrv/output/png.h"

namespace egadrv::tool {

using pcmodel::EgaAdapter;

std::string pbm_output(const EgaAdapter& adapter) {
  return pbm_file(screen_width, screen_rows, adapter.visible_rows());
}

std::string planes_output(const EgaAdapter& adapter) {
  std::string planes;
  planes.reserve(4 * EgaAdapter::kOffsets);
  // The offset is counted in 32 bits because a 16-bit counter would wrap to 0 after 65535 and
  // never end the loop.
  for (int p = 0; p < 4; ++p)
    for (uint32_t offset = 0; offset < EgaAdapter::kOffsets; ++offset)
      planes.push_back(static_cast<char>(adapter.plane_byte(p, static_cast<uint16_t>(offset))));
  return planes;
}

std::vector<uint8_t> aspect_rows(std::span<const uint8_t> rows) {
  std::vector<uint8_t> stretched;
  stretched.reserve(size_t{kAspectHeight} * bytes_per_row);
  for (int y = 0; y < kAspectHeight; ++y) {
    // Multiplies before dividing to keep the fraction: y = 3 takes row 1050 / 480 = 2, and y = 479
    // takes row 349, the last.
    const auto from = rows.begin() + (y * screen_rows / kAspectHeight) * bytes_per_row;
    stretched.insert(stretched.end(), from, from + bytes_per_row);
  }
  return stretched;
}

std::string png_output(const EgaAdapter& adapter, bool aspect) {
  const std::vector<uint8_t> rows = adapter.visible_rows();
  if (!aspect) return encode_png(screen_width, screen_rows, rows);
  return encode_png(screen_width, kAspectHeight, aspect_rows(rows));
}

std::string capture_pbm_output(const CapturedRows& capture) {
  return pbm_file(screen_width, capture.rows, capture.bytes);
}

std::string trace_output(const pcmodel::Trace& trace) {
  std::string text;
  for (const pcmodel::TraceEvent& event : trace.events())
    text += pcmodel::Trace::format(event) + "\n";
  return text;
}

}  // namespace egadrv::tool
