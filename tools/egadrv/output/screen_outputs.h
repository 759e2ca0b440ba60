#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "egadrv/run/run_script.h"
#include "pcmodel/ega_adapter.h"
#include "pcmodel/memory.h"
#include "pcmodel/trace.h"

namespace egadrv::tool {

// The height of the picture stretched to the screen's 4:3 shape.
inline constexpr int kAspectHeight = 480;

// The visible picture as a binary PBM: 640 x 350, 1 a lit pixel.
std::string pbm_output(const pcmodel::EgaAdapter& adapter);

// All of the adapter's memory: plane 0 at offsets 0..65535, then planes 1, 2
// and 3, 262,144 bytes.
std::string planes_output(const pcmodel::EgaAdapter& adapter);

// The visible picture as a one-bit PNG, lit pixels white on black; with
// `aspect`, rows replicated to 640 x 480.
std::string png_output(const pcmodel::EgaAdapter& adapter, bool aspect);

// 350 packed rows of 80 bytes stretched to 480 by repeating rows: output row
// y is input row y * 350 / 480.
std::vector<uint8_t> aspect_rows(std::span<const uint8_t> rows);

// The scan lines a row capture copied, as the call left them, as a binary
// PBM of 640 x rows (read within their segment, as the host would).
std::string capture_pbm_output(const CapturedRows& capture);

// Every recorded event in order, one line each.
std::string trace_output(const pcmodel::Trace& trace);

}  // namespace egadrv::tool
