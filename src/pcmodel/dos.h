#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos_services.h"
#include "pcmodel/memory.h"
#include "pcmodel/trace.h"

namespace egadrv::pcmodel {

// The memory services of DOS (int 21h functions 48h, 49h, 4Ah) over a chain
// of memory control blocks kept in `Memory`, and print-string (09h) into a
// console buffer. An MCB is one paragraph just below its block: byte 0 'M'
// (more follow) or 'Z' (last), bytes 1-2 the owner (0 = free), bytes 3-4 the
// block's size in paragraphs. Placement is first fit, lowest address first,
// so the same calls give the same paragraphs on every run.
class Dos {
 public:
  static constexpr uint16_t kFirstMcb = 0x0600;   // paragraph of the first MCB
  static constexpr uint16_t kMemoryTop = 0xA000;  // the chain ends below video memory
  static constexpr uint16_t kDefaultOwner = 0x0500;

  static constexpr uint16_t kErrorChainDamaged = 7;
  static constexpr uint16_t kErrorNoMemory = dos_error_insufficient_memory;
  static constexpr uint16_t kErrorBadBlock = 9;

  // One service call as the caller made it: AH and its inputs (48h: BX;
  // 49h: ES; 4Ah: ES, BX; 09h: DS, DX).
  struct Call {
    uint8_t ah;
    uint16_t inputs[2] = {};
    bool operator==(const Call&) const = default;
  };

  struct Result {
    bool ok;
    uint16_t value;    // the block's paragraph on success, else the DOS error code
    uint16_t largest;  // on refusal with error 8: the largest block that could be had
  };

  struct Block {
    uint16_t mcb;
    uint16_t segment;  // mcb + 1: the paragraph a caller knows the block by
    uint16_t size;
    uint16_t owner;
    bool last;
    bool operator==(const Block&) const = default;
  };

  Dos(Memory& memory, Trace& trace);
  // One free block from the first MCB to the top, the console empty.
  void power_on();

  Result allocate(uint16_t paragraphs);             // 48h
  Result free(uint16_t segment);                    // 49h
  Result resize(uint16_t segment, uint16_t paras);  // 4Ah
  void print(uint16_t segment, uint16_t offset);    // 09h

  void set_owner(uint16_t owner) { owner_ = owner; }
  uint16_t owner() const { return owner_; }

  // The chain as it stands, or nothing when it is damaged.
  std::optional<std::vector<Block>> blocks() const;
  const std::string& console() const { return console_; }
  // Every service call since power-on, in order (also the host's own).
  const std::vector<Call>& calls() const { return calls_; }
  void clear_console() { console_.clear(); }

 private:
  std::optional<Block> read_block(uint16_t mcb) const;
  void write_mcb(uint16_t mcb, bool last, uint16_t owner, uint16_t size);
  void merge_free_runs();
  Result resize_block(uint16_t segment, uint16_t paras);
  void log_call(uint8_t ah, std::initializer_list<uint16_t> inputs);

  Memory& memory_;
  Trace& trace_;
  uint16_t owner_ = kDefaultOwner;
  std::string console_;
  std::vector<Call> calls_;
};

}  // namespace egadrv::pcmodel
