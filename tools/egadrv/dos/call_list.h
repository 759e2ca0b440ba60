#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "egadrv/script/script.h"

namespace egadrv::tool {

// A script compiled for the DOS host program (docs/dos-host.md): each slot
// call with its argument words and an image of the host data block as the
// call finds it. The data are placed exactly as `run` places them, at the
// same offsets; only the segment of the block is the DOS host's to fill in.
struct CompiledCall {
  Position at;
  uint8_t slot = 0;
  std::vector<uint16_t> words;  // in push order; a far pointer is segment, then offset
  uint16_t segment_mask = 0;    // bit i: words[i] is the host data block's segment
  std::vector<uint8_t> data;    // the data block's bytes 0..n-1 before the call
  // Each out pointer, by its offset in the data block.
  std::vector<std::pair<SlotArg, uint16_t>> outs;
};

struct CallList {
  uint16_t signature = 0;     // what driver_init is given
  bool printed_init = false;  // the script began with `init`, whose line it prints
  Position init_at;
  std::vector<CompiledCall> calls;
};

// The most data one call may carry to the DOS host (its reads take at most
// 65535 bytes).
inline constexpr uint32_t kCallListDataBytes = 0xFFFF;

// Compiles a parsed script; throws ScriptError at a statement whose data do
// not fit.
CallList compile_calls(const Script& script);

// Reads, parses and compiles the script at `path`; throws ToolError: cannot
// read, or FILE:LINE:COL at a fault.
CallList compile_script_file(const std::string& path);

// CALLS.BIN, the file the DOS host program reads.
std::string serialize_call_list(const CallList& list);

}  // namespace egadrv::tool
