#pragma once

// Seeded host call sequences over every group of slots, for running the same
// session on two hosts and comparing them after every call.

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace egadrv::differential {

// One argument as the host pushes it: a word, or a far pointer to host data
// that the call is given (`data`, placed in the host's data block before the
// call) or to `out_size` zeroed bytes the slot may write.
struct ScriptArg {
  uint16_t word = 0;
  bool pointer = false;
  std::vector<uint8_t> data;
  uint16_t out_size = 0;
};

struct ScriptCall {
  uint8_t slot;
  std::vector<ScriptArg> args;
};

struct Script {
  uint32_t seed;
  uint16_t signature;  // the handshake's LoadRequest signature
  std::vector<ScriptCall> calls;
};

// The same seed gives the same script on every machine and compiler.
Script generate_script(uint32_t seed, int calls);

// Places the call's host data in `host`'s data block (given back first, so
// each call starts with an empty block and the two hosts of a comparison
// place at the same addresses) and returns the argument values for
// Host::call.
std::vector<uint32_t> place_arguments(host::Host& host, const ScriptCall& call);

// "line 10 20 -5 700", pointers shown as their data's size.
std::string describe(const ScriptCall& call);

}  // namespace egadrv::differential
