#pragma once

// Running a host script: the parsed statements through the host, slot call
// by slot call, and the lines each prints.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/frame/entry_table.h"
#include "driver/raster/row_capture.h"
#include "egadrv/script/script.h"
#include "egadrv/tool_error.h"
#include "host/host.h"

namespace egadrv::tool {

// What a slot wrote through one out pointer: a word, a byte, or the three
// words of a RowCaptureInfo.
struct OutValue {
  SlotArg arg;
  uint16_t words[sizeof(RowCaptureInfo) / 2] = {};
};

// Where the last row capture of a run left its scan lines, as the slot
// reported them, how many it took, and their bytes as the call left them
// (later calls may use the WorkBuffer for other work: a span fill, an
// image transform).
struct CapturedRows {
  uint16_t offset = 0;
  uint16_t segment = 0;
  uint16_t bytes_per_row = 0;
  uint16_t rows = 0;
  std::vector<uint8_t> bytes;  // rows lines of 80 bytes, copied right after the call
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
// The last row capture, if any, goes to *capture. With `check_writes` (a
// foreign image), every slot call is checked to have written only where a
// call may (egadrv/run/write_check.h); one that wrote elsewhere is a
// host::ImageError naming the slot, the address and its place.
void run_statements(const Script& script, host::Host& host, std::string& out,
                    std::optional<CapturedRows>* capture = nullptr, bool check_writes = false);

struct RunOptions {
  std::string script_name = "script";  // FILE in "FILE:LINE:COL: message"
  // An image file to load instead of the driver's built-in image.
  std::optional<std::vector<uint8_t>> image;
  std::string image_name = "image";  // FILE in "FILE: message"
  bool trace = false;                // record every event from the handshake on
  // The CPU that runs the image; without an image file, the image is the
  // one built for that CPU (the model image or the genuine image).
  host::CpuKind cpu = host::CpuKind::model;
};

struct ScriptResult {
  std::string output;  // the lines the statements printed, also when a later one failed
  // What stopped the run, its what() the line the user sees,
  // "FILE:LINE:COL: message" or "IMAGE: message"; empty when all of it ran.
  std::optional<ToolError> failure;
  // The machine after the run; empty when the script did not parse or the
  // image did not load.
  std::unique_ptr<host::Host> host;
  // The last rows a capture_rows call reported, if the script made one.
  std::optional<CapturedRows> capture;

  bool ok() const { return !failure; }
  std::string error() const { return failure ? failure->what() : std::string(); }
};

// Parses the whole script, then loads the image and runs the script through
// the host. `pbm:` paths are relative to `base_dir`; without one the script
// may not read files.
ScriptResult run_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir,
                        const RunOptions& options = {});

// The check an image file passes before `run` runs a statement on it, for
// `dosbox` to make before it starts DOSBox: it is read as an MZ file
// ("MZ" or "ZM"), loaded as the host loads it, and its quiet handshake run
// on the x86 CPU. The error `run` would report, or nothing.
std::optional<ToolError> check_image(std::string_view image_file, const std::string& image_name);

}  // namespace egadrv::tool
