#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "driver/frame/load_request.h"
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
class X86Cpu;
class Lockstep;

// Which CPU runs the driver: the model CPU runs the driver compiled into
// this process behind the model image; the x86 CPU runs genuine 16-bit code,
// the genuine image unless another image file is given.
enum class CpuKind { model, x86 };
const char* cpu_name(CpuKind cpu);  // "model", "x86"

// A call the host refuses or that went wrong: an unknown slot,
// the wrong number of arguments, a stack left unbalanced, no room for data.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InitResult {
  uint16_t paragraphs;                   // driver_init's result
  uint16_t request[load_request_words];  // the LoadRequest words after the call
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

  // Loads the driver's built-in image for the CPU (the model image for the
  // model CPU, the genuine image for the x86 CPU), or the given image file
  // (throws ImageError when it is malformed or cannot be loaded).
  //
  // With the environment variable EGADRV_LOCKSTEP=1, a host made by Host()
  // or Host(CpuKind::model) also runs every init and call in step on a
  // second host, the genuine image on the x86 CPU, and compares the two
  // machines after each (see host/lockstep.h); a difference is a HostError.
  Host();
  explicit Host(CpuKind cpu);
  explicit Host(std::span<const uint8_t> image_file);
  Host(CpuKind cpu, std::span<const uint8_t> image_file);
  ~Host();

  // Runs every later init and call also on `twin` and compares the two
  // machines after each. Only before the first init, on a host with the
  // model CPU; `twin` runs its image on the x86 CPU.
  void run_in_step_with(std::unique_ptr<Host> twin);
  bool in_lockstep() const { return lockstep_ != nullptr; }
  const Lockstep* lockstep() const { return lockstep_.get(); }

  // Starts over on the same machine: powered on afresh and the image loaded
  // again, as a new Host would be.
  void restart();

  pcmodel::Machine& machine() { return *machine_; }

  // Runs driver_init with a LoadRequest carrying `signature`; the block's
  // device word starts as `device_word_before`.
  InitResult init(uint16_t signature, uint16_t device_word_before = 0);
  // Where the last init's LoadRequest lay in the host's data.
  FarPtr last_request() const { return last_request_; }
  bool initialised() const { return initialised_; }

  // Calls slot `slot` with one value per argument in the host's order: a
  // word, or a far pointer as (segment << 16) | offset.
  CallResult call(uint8_t slot, std::span<const uint32_t> args);
  CallResult call(uint8_t slot, std::initializer_list<uint32_t> args) {
    return call(slot, std::span<const uint32_t>(args.begin(), args.size()));
  }
  // The same call with the slot by name and far pointers as FarPtr.
  CallResult call(Slot slot, std::span<const CallArg> args) {
    uint32_t packed[max_slot_args];
    // No slot takes more: refused with the numbered call's message.
    if (args.size() > max_slot_args) check_call(slot_number(slot), args.size());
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
  const MzImage& image() const { return image_; }
  CpuKind cpu_kind() const { return cpu_kind_; }
  // The driver running behind the model CPU, for white-box checks; a
  // HostError on the x86 CPU, whose driver is machine code.
  Driver& driver();
  // The x86 CPU, or nullptr when the model CPU runs the driver.
  X86Cpu* x86_cpu() { return x86_cpu_; }

  // The registers the host hands the driver on its next call: distinctive
  // values that change from call to call, so that a register the driver
  // fails to restore shows.
  Registers caller_registers(uint16_t sp) const;

 private:
  friend class Lockstep;

  void load(const MzImage& image, uint16_t min_paragraphs = 0);
  void make_cpu();
  // Calls slot `slot`, or driver_init without one, and checks the convention.
  void far_call(std::optional<uint8_t> slot, uint16_t cs, uint16_t ip, Registers& regs,
                uint16_t sp_after);
  InitResult init_alone(uint16_t signature, uint16_t device_word_before);
  // Throws HostError when slot `slot` cannot be called with `arg_count`
  // arguments now: before init, no such slot, another count.
  void check_call(uint8_t slot, size_t arg_count) const;
  CallResult call_alone(uint8_t slot, std::span<const uint32_t> args);

  MzImage image_;
  CpuKind cpu_kind_ = CpuKind::model;
  std::unique_ptr<pcmodel::Machine> machine_;
  std::unique_ptr<Cpu> cpu_;
  ModelCpu* model_cpu_ = nullptr;
  X86Cpu* x86_cpu_ = nullptr;
  std::unique_ptr<Lockstep> lockstep_;
  uint32_t calls_made_ = 0;
  uint16_t stack_segment_ = 0;
  uint16_t data_segment_ = 0;
  uint32_t data_used_ = 0;
  uint16_t load_segment_ = 0;
  FarPtr entry_table_{0, 0};
  FarPtr last_request_{0, 0};
  bool initialised_ = false;
};

std::string slot_label(uint8_t slot);  // "slot 21 (oval)"

}  // namespace egadrv::host
