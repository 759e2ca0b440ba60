#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/interface/slot_args.h"
#include "driver/interface/slot_id.h"
#include "driver/platform/far_ptr.h"
#include "host/call_arg.h"
#include "host/cpu.h"
#include "host/mz_image.h"
#include "pcmodel/machine.h"

namespace egadrv {
struct Driver;
}

namespace egadrv::host {

class ModelCpu;

// A call the host refuses or that went wrong: an unknown or unbuilt slot,
// the wrong number of arguments, a stack left unbalanced, no room for data.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InitResult {
  uint16_t paragraphs;  // driver_init's result
  uint16_t request[5];  // the LoadRequest words after the call
};

struct CallResult {
  uint16_t ax = 0;
  uint16_t dx = 0;
};

// The model host program: it loads the driver's image into a DOS block of
// the emulated PC, applies the fix-ups, runs the handshake and calls slots
// through the entry table it was given, with the stack convention.
class Host {
 public:
  static constexpr uint16_t kStackParagraphs = 0x20;
  static constexpr uint16_t kDataParagraphs = 0x1000;  // 64 KiB of host data

  // Loads the driver's built-in image, or the given image file (throws
  // ImageError when it is malformed or cannot be loaded).
  Host();
  explicit Host(std::span<const uint8_t> image_file);
  ~Host();

  // Starts over on the same machine: powered on afresh and the image loaded
  // again, as a new Host would be.
  void restart();

  pcmodel::Machine& machine() { return *machine_; }

  // Runs driver_init with a LoadRequest carrying `signature`; the block's
  // device word starts as `device_word_before`.
  InitResult init(uint16_t signature, uint16_t device_word_before = 0);
  bool initialised() const { return initialised_; }

  // Calls slot `slot` with one value per argument in the host's order: a
  // word, or a far pointer as (segment << 16) | offset.
  CallResult call(uint8_t slot, std::span<const uint32_t> args);
  CallResult call(uint8_t slot, std::initializer_list<uint32_t> args) {
    return call(slot, std::span<const uint32_t>(args.begin(), args.size()));
  }
  // The same call with the slot by name and far pointers as FarPtr.
  CallResult call(Slot slot, std::span<const CallArg> args) {
    uint32_t packed[2 * max_slot_args];  // more than any slot takes
    if (args.size() > 2 * max_slot_args) {
      std::vector<uint32_t> many;  // refused by the numbered call, with its message
      for (const CallArg& a : args)
        many.push_back(a.packed());
      return call(slot_number(slot), many);
    }
    for (size_t i = 0; i < args.size(); ++i)
      packed[i] = args[i].packed();
    return call(slot_number(slot), std::span<const uint32_t>(packed, args.size()));
  }
  CallResult call(Slot slot, std::initializer_list<CallArg> args = {}) {
    return call(slot, std::span<const CallArg>(args.begin(), args.size()));
  }

  // Host data: copies bytes into the host's data block, or reserves zeroed
  // room there; throws HostError when the block is full.
  FarPtr place(std::span<const uint8_t> bytes);
  FarPtr reserve(uint32_t bytes);
  void release_data() { data_used_ = 0; }
  uint16_t data_segment() const { return data_segment_; }
  uint16_t stack_segment() const { return stack_segment_; }

  uint16_t load_segment() const { return load_segment_; }
  FarPtr entry_table() const { return entry_table_; }
  // The driver running behind the model CPU, for white-box checks.
  Driver& driver();

 private:
  void load(const MzImage& image);

  MzImage image_;
  std::unique_ptr<pcmodel::Machine> machine_;
  std::unique_ptr<Cpu> cpu_;
  ModelCpu* model_cpu_ = nullptr;
  uint16_t stack_segment_ = 0;
  uint16_t data_segment_ = 0;
  uint32_t data_used_ = 0;
  uint16_t load_segment_ = 0;
  FarPtr entry_table_{0, 0};
  bool initialised_ = false;
};

std::string slot_label(uint8_t slot);  // "slot 21 (oval)"

}  // namespace egadrv::host
