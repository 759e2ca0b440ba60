#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/host.h"

namespace egadrv::host {

// Runs a model-CPU host and an x86-CPU host in step: each init and call the
// model host gets runs on both, with the same host data, and the two
// machines are compared after it. Compared: the result words the slot
// returns, the four planes, the adapter's registers and latches, its port
// writes (count and digest), the host's data block, the host's stack from
// the return address up, all memory from the end of the driver's image to
// video memory (the DOS blocks the driver allocated, ZoomTable and
// WorkBuffer among them, and their chain), the DOS and BIOS calls the call
// made, the text it printed, and the BIOS mode and page.
//
// Legitimate differences, left out of the comparison:
// - driver_init's result and the paragraphs of its DOS resize call: each
//   image reports the size it really occupies;
// - the address of the text a DOS print call prints (the text is compared);
// - the stack below the return address, where the genuine image's entry
//   code saves the caller's registers.
// So that the blocks the driver allocates after driver_init lie at the same
// paragraphs on both machines, the model host loads its image into a block
// as large as the twin's, and when driver_init has shrunk one image's block
// more than the other's, the host grows that block back to the other's size
// (a resize of its own between calls, which no comparison sees; it is in
// that machine's Dos::calls()). The two DOS chains are then alike.
class Lockstep {
 public:
  explicit Lockstep(std::unique_ptr<Host> twin);

  Host& twin() { return *twin_; }
  uint16_t twin_image_paragraphs() const;

  // Inits and calls run on both machines and found alike so far.
  uint64_t calls_compared() const { return calls_compared_; }

  InitResult init(Host& model, uint16_t signature, uint16_t device_word_before);
  CallResult call(Host& model, uint8_t slot, std::span<const uint32_t> args);

  // The first difference between the two machines after a call that pushed
  // `argument_bytes`, or nothing when they agree.
  std::optional<std::string> difference(Host& model, uint16_t argument_bytes) const;

 private:
  struct Marks {
    size_t dos_calls, bios_calls, console;
  };
  static Marks marks(Host& host);
  void before_call(Host& model);
  void regrow_image_blocks(Host& model);
  std::optional<std::string> call_logs_difference(Host& model, bool init) const;
  [[noreturn]] static void report(const std::string& label, const std::string& what);

  std::unique_ptr<Host> twin_;
  Marks model_marks_{}, twin_marks_{};
  uint64_t calls_compared_ = 0;
};

}  // namespace egadrv::host
