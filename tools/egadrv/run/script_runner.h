#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "driver/frame/entry_table.h"
#include "egadrv/script/script.h"
#include "host/host.h"

namespace egadrv::tool {

// What a slot wrote through one out pointer: a word, a byte, or the three
// words of a RowCaptureInfo.
struct OutValue {
  SlotArg arg;
  uint16_t words[3] = {};
};

// Where the last row capture of a run left its scan lines, as the slot
// reported them, and how many it took.
struct CapturedRows {
  uint16_t offset = 0;
  uint16_t segment = 0;
  uint16_t bytes_per_row = 0;
  uint16_t rows = 0;
};

// Reads back what a slot wrote through an out pointer at `at`.
OutValue read_out(const pcmodel::Memory& memory, const SlotArg& arg, FarPtr at);

// Appends the lines the driver printed through DOS, console[from..], as
// "dos: TEXT" lines (CR LF or LF ends a line).
void console_lines(const std::string& console, size_t from, std::string& out);

// The line a slot call prints: "NAME -> RESULT FIELD=VALUE ...", or nothing
// (an empty string) for a slot without result and out pointers.
std::string result_line(const SlotInfo& info, host::CallResult result,
                        std::span<const OutValue> outs);
// "init -> PARAGRAPHS interface_code=... device_word=...".
std::string init_line(const host::InitResult& init);

// Runs a parsed script on `host`, appending the lines it prints to `out`.
// Unless the script starts with `init`, the quiet handshake runs first.
// Throws ScriptError at the statement the host or the CPU refused, and
// host::ImageError when the quiet handshake fails.
// The last row capture, if any, goes to *capture.
void run_statements(const Script& script, host::Host& host, std::string& out,
                    std::optional<CapturedRows>* capture = nullptr);

}  // namespace egadrv::tool
