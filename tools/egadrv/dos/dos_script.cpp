/*
 * Runs a compiled script under DOSBox and replays the results as text, checking each call on the
 * way. Init is judged first; then compiled calls and result records are walked in step, and the
 * walk stops at the first fault or at a missing or mismatched record, keeping the output gathered
 * so far. Recorded console positions let the driver's own text be slotted in after each result
 * line, which works only in call order.
 */
#include "egadrv/dos/dos_script.h"

#include <vector>

#include "egadrv/run/run_script.h"
#include "host/host.h"
#include "pcmodel/memory.h"

namespace egadrv::tool {
namespace {

// What the driver printed up to `position` from `seen` on, as `run` shows it.
void console_until(const std::string& console, uint32_t position, size_t& seen, std::string& out) {
  // An unusable position leaves seen where it was, so the next usable one still covers the text
  // passed over here.
  if (position == kNoConsole || position > console.size() || position < seen) return;
  console_lines(console.substr(0, position), seen, out);
  seen = position;
}

// Expects at least one bit set. faults & (faults - 1) clears the lowest: 0x05 leaves 0x04, so
// "them"; 0x04 leaves 0, so "it".
std::string broke(uint16_t faults) {
  return "broke the calling convention under DOS: " + fault_names(faults) +
         " not as the host left " + (faults & (faults - 1) ? "them" : "it");
}

}  // namespace

DosScriptResult run_dos_script(const CallList& list, std::string_view image,
                               const std::string& script_name, const std::string& image_name) {
  DosScriptResult result;
  result.run = run_in_dosbox(list, image);
  const DosResults& r = result.run.results;
  size_t console_seen = 0;
  const auto fail_at = [&](Position at, const std::string& message) {
    result.failure = ToolError::in_script(script_name, at.line, at.column, message);
  };

  if (r.init_faults != 0) {
    if (list.printed_init)
      fail_at(list.init_at, "init: " + broke(r.init_faults));
    else
      result.failure = ToolError::in_file(image_name, "driver_init: " + broke(r.init_faults));
    return result;
  }
  if (list.printed_init) {
    host::InitResult init{r.init_result, {}};
    for (int i = 0; i < load_request_words; ++i)
      init.request[i] = r.request[i];
    result.output += init_line(init) + "\n";
    console_until(result.run.console, r.init_console_position, console_seen, result.output);
  }

  pcmodel::Memory memory;
  for (size_t i = 0; i < list.calls.size(); ++i) {
    const CompiledCall& call = list.calls[i];
    // The index test must come first, since it keeps r.calls[i] from being read past the end when
    // the host stopped early.
    if (i == r.calls.size() || r.calls[i].slot != call.slot) {
      fail_at(call.at, host::slot_label(call.slot) +
                           ": the DOS host program stopped: " + result.run.status_line);
      return result;
    }
    const DosCallResult& done = r.calls[i];
    if (done.faults != 0) {
      fail_at(call.at, host::slot_label(call.slot) + " " + broke(done.faults));
      return result;
    }
    // The bytes go back at the segment the DOS host used, so the out pointers built below, and far
    // pointers into the block, find them at their original addresses.
    for (size_t b = 0; b < done.data.size(); ++b)
      memory.write8(r.data_segment, static_cast<uint16_t>(b), done.data[b]);
    std::vector<OutValue> outs;
    for (const auto& [arg, offset] : call.outs)
      outs.push_back(read_out(memory, arg, FarPtr{offset, r.data_segment}));
    const std::string line = result_line(slot_info(call.slot), {done.ax, done.dx}, outs);
    if (!line.empty()) result.output += line + "\n";
    console_until(result.run.console, done.console_position, console_seen, result.output);
  }
  if (result.run.status != 0)
    result.failure = ToolError::in_file(
        "dosbox", "the DOS host program ended with status " + result.run.status_line);
  return result;
}

}  // namespace egadrv::tool
