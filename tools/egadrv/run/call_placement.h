#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "driver/frame/entry_table.h"
#include "driver/platform/far_ptr.h"
#include "egadrv/script/script.h"

namespace egadrv::tool {

// The host data block a statement's data go into: the model host's, or the
// image of it a compiled call list carries to the DOS host.
class HostDataBlock {
 public:
  virtual ~HostDataBlock() = default;
  // Copies bytes into the block; reserves zeroed room. Both throw when the
  // block is full.
  virtual FarPtr place(std::span<const uint8_t> bytes) = 0;
  virtual FarPtr reserve(uint32_t bytes) = 0;
};

// One statement's call with its data in place: the value of each argument
// (a word, or a far pointer as (segment << 16) | offset) and where each out
// pointer points.
struct PlacedCall {
  std::vector<uint32_t> values;
  std::vector<std::pair<SlotArg, FarPtr>> outs;
};

// Places a slot call's data and out storage in `block`, argument by
// argument, as `run` and `compile` both do.
PlacedCall place_call(const Statement& s, HostDataBlock& block);

}  // namespace egadrv::tool
