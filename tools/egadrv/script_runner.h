#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "driver/frame/entry_table.h"
#include "egadrv/script.h"
#include "host/host.h"

namespace egadrv::tool {

// What a slot wrote through one out pointer: a word, a byte, or the three
// words of a RowCaptureInfo.
struct OutValue {
  SlotArg arg;
  uint16_t words[3] = {};
};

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
void run_statements(const Script& script, host::Host& host, std::string& out);

}  // namespace egadrv::tool
