#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace egadrv::fuzz {

// Most video-memory accesses one slot call may make; far more than any
// legitimate drawing (a full-screen fill is 56,000).
inline constexpr uint64_t kMaxAccessesPerCall = 8'000'000;

// How an input runs: on the model CPU alone, or on the model CPU and the
// x86 CPU in step (the genuine image), every check made on both machines and
// the two compared after every call.
enum class SlotFuzzMode { model, differential };

struct SlotFuzzStats {
  uint64_t inputs = 0;
  uint64_t calls = 0;
  uint64_t max_accesses = 0;  // most video-memory accesses seen in one call
  uint8_t max_accesses_slot = 0;
  double max_call_seconds = 0;
  uint8_t max_call_slot = 0;
  // Differential mode: the most bytes of the genuine image's private stack
  // that one input used (the stack is filled with a pattern before each
  // input and scanned after it).
  uint16_t stack_high_water = 0;
};

// Turns the bytes into a sequence of slot calls with arbitrary argument
// words, far pointers into host data and host data contents, runs them
// through the host, and checks after every call what the driver promises its
// host. Returns a description of the first broken promise, or nothing.
std::optional<std::string> run_slot_input(const uint8_t* data, size_t size,
                                          SlotFuzzStats* stats = nullptr,
                                          SlotFuzzMode mode = SlotFuzzMode::model);

}  // namespace egadrv::fuzz
