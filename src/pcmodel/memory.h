#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace egadrv::pcmodel {

// The linear addresses a sequence of accesses touched, as runs of
// consecutive addresses in the order they were first reached.
struct AccessLog {
  struct Run {
    uint32_t begin;
    uint32_t end;  // exclusive
  };
  std::vector<Run> runs;

  void note(uint32_t address) {
    if (!runs.empty() && runs.back().end == address) {
      ++runs.back().end;
    } else if (runs.empty() || address < runs.back().begin || address >= runs.back().end) {
      runs.push_back({address, address + 1});
    }
  }
};

// The 1 MiB real-mode address space. An access at (segment, offset) lands on
// linear address segment * 16 + offset, wrapped to 20 bits; a word access
// takes its second byte from offset + 1 within the same segment.
class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;

  Memory() : bytes_(kSize, 0) {}

  static uint32_t linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & (kSize - 1);
  }

  uint8_t read8(uint16_t segment, uint16_t offset) const { return bytes_[linear(segment, offset)]; }
  void write8(uint16_t segment, uint16_t offset, uint8_t value) {
    const uint32_t address = linear(segment, offset);
    if (write_log_) write_log_->note(address);
    bytes_[address] = value;
  }
  uint16_t read16(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(read8(segment, offset) |
                                 (read8(segment, static_cast<uint16_t>(offset + 1)) << 8));
  }
  void write16(uint16_t segment, uint16_t offset, uint16_t value) {
    write8(segment, offset, static_cast<uint8_t>(value));
    write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  void clear() { std::memset(bytes_.data(), 0, bytes_.size()); }

  // Copies `size` bytes to consecutive linear addresses from `address` (a
  // loader's bulk copy; not logged).
  void load(uint32_t address, const uint8_t* data, size_t size) {
    for (size_t done = 0; done < size;) {
      const uint32_t at = (address + static_cast<uint32_t>(done)) & (kSize - 1);
      const size_t chunk = std::min<size_t>(size - done, kSize - at);
      std::memcpy(&bytes_[at], data + done, chunk);
      done += chunk;
    }
  }

  // Whole-memory view, for snapshots and comparisons in tests and tools.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // The bytes themselves, for an x86 emulator that maps this memory into its
  // own address space. Accesses through this pointer bypass the logs below.
  uint8_t* data() { return bytes_.data(); }

  // While set, every write appends its linear address to the log.
  void set_write_log(AccessLog* log) { write_log_ = log; }
  // While set, every read appends its linear address to the log.
  void set_read_log(AccessLog* log) { read_log_ = log; }

 private:
  std::vector<uint8_t> bytes_;
  AccessLog* write_log_ = nullptr;
  AccessLog* read_log_ = nullptr;

  friend class UnloggedAccess;
};

// Keeps the accesses of the machine's own services (DOS walking its chain)
// out of the logs while it lives.
class UnloggedAccess {
 public:
  explicit UnloggedAccess(Memory& memory)
      : memory_(memory), writes_(memory.write_log_), reads_(memory.read_log_) {
    memory.write_log_ = nullptr;
    memory.read_log_ = nullptr;
  }
  ~UnloggedAccess() {
    memory_.write_log_ = writes_;
    memory_.read_log_ = reads_;
  }
  UnloggedAccess(const UnloggedAccess&) = delete;
  UnloggedAccess& operator=(const UnloggedAccess&) = delete;

 private:
  Memory& memory_;
  AccessLog* writes_;
  AccessLog* reads_;
};

}  // namespace egadrv::pcmodel
