#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace egadrv::pcmodel {

// One operation that reached the emulated PC: a port write, a video-memory
// access, or a BIOS (int 10) or DOS (int 21) service call with its inputs.
struct TraceEvent {
  enum class Kind : uint8_t { port_out, vram_read, vram_write, bios, dos };
  Kind kind;
  uint8_t input_count = 0;  // bios/dos: how many of `inputs` are meaningful
  uint16_t address = 0;     // port, video offset, or the service's AH
  uint16_t value = 0;       // port_out and vram_write: the byte written
  uint16_t inputs[4] = {};  // bios/dos: the call's further inputs, in documented order

  bool operator==(const TraceEvent&) const = default;
};

// The in-order record of operations, shared by the adapter, DOS and BIOS of
// one machine. Off by default; while off, recording costs one branch.
class Trace {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }

  void record(const TraceEvent& event) {
    if (enabled_) events_.push_back(event);
  }
  void record_call(TraceEvent::Kind kind, uint8_t service, std::initializer_list<uint16_t> inputs);

  const std::vector<TraceEvent>& events() const { return events_; }
  void clear() { events_.clear(); }

  // The documented one-line text form: "out 3c4 02", "rd 6d82", "wr 6d82 ff",
  // "int 10 00 0f", "int 21 48 0400" (BIOS inputs as bytes, DOS inputs as words).
  static std::string format(const TraceEvent& event);

 private:
  bool enabled_ = false;
  std::vector<TraceEvent> events_;
};

}  // namespace egadrv::pcmodel
