#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "driver/frame/entry_table.h"
#include "driver/platform/far_ptr.h"
#include "host/host.h"
#include "pcmodel/dos.h"

namespace egadrv::tool {

// Where a call of a foreign image (--image) may write, checked after every
// slot call: the image's own DOS block, the other DOS blocks in use before
// or after the call but the host's stack and data (the driver's ZoomTable
// and WorkBuffer), the memory control blocks of all of them, video memory
// (not in this memory: the adapter has it), the out-pointers the call was
// given, and the caller's stack below the arguments (where the return
// address and the driver's saves lie). Anything else, the interrupt vector
// table, the BIOS data area, DOS's own memory, a free block, the host's
// data, the caller's stack from the arguments up, is a write the host did
// not allow.
class WriteCheck {
 public:
  // Takes the memory and the DOS chain as they are before the call of
  // `slot` with `args`, with those pushed where the host pushes them.
  WriteCheck(host::Host& host, uint8_t slot, std::span<const uint32_t> args);
  // Before an init: the memory and the chain alone.
  explicit WriteCheck(host::Host& host);

  // The first address the call wrote outside those places, worded for the
  // user ("wrote 0000:0084, in the interrupt vector table"), or nothing.
  // `outs` are the out-pointers with the bytes each one's kind writes.
  std::optional<std::string> after_call(host::Host& host, uint8_t slot,
                                        std::span<const std::pair<SlotArg, FarPtr>> outs) const;
  // The same after an init (the object made before it with no arguments):
  // the LoadRequest is its out-pointer.
  std::optional<std::string> after_init(host::Host& host) const;

 private:
  std::optional<std::string> first_change(host::Host& host,
                                          const std::vector<std::pair<uint32_t, uint32_t>>& extra,
                                          uint32_t stack_end) const;

  std::vector<uint8_t> memory_;
  std::vector<pcmodel::Dos::Block> blocks_;
};

}  // namespace egadrv::tool
