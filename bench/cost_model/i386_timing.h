#pragma once

// The 80386's published clock counts for the real-mode instructions the
// genuine image is made of, by decoding one instruction from its bytes.
// Counts are the 386 column of the usual instruction-timing tables (the
// Programmer's Reference Manual's figures as HelpPC and the PC Game
// Programmer's Encyclopedia list them): the core's clocks with a full
// prefetch queue and zero wait states. Where a table gives a range (MUL,
// IMUL) the middle is taken.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace egadrv::bench {

struct I386Timing {
  uint8_t length = 1;  // bytes of the instruction, prefixes included
  // Clocks when it falls through, and when a conditional transfer is
  // taken; both before "+m" (below).
  uint16_t clocks = 2;
  uint16_t clocks_taken = 0;
  bool conditional = false;  // a Jcc, LOOP or JCXZ
  bool transfer = false;     // every taken path refills the queue: "+m"
  // Static target of a relative transfer, as an offset in the same segment.
  std::optional<uint16_t> target;
  // Data references to memory (a read-modify-write counts two), and how
  // many of them are doublewords (two bus cycles on a 16-bit bus).
  uint8_t memory_refs = 0;
  uint8_t dword_refs = 0;
  // "Components" of the instruction for the next one's "+m": each byte of
  // opcode and ModRM/SIB, the displacement and the immediate one each.
  uint8_t components = 1;
};

// Decodes the instruction at code[at] (16-bit code; 66h and 67h select
// 32-bit operands and addresses). Unknown opcodes decode as one byte of 2
// clocks; the cost model counts them.
I386Timing i386_timing(const uint8_t* code, size_t size, size_t at, bool* known = nullptr);

}  // namespace egadrv::bench
