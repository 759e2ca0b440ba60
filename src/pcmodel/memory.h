#pragma once

#include <cstdint>
#include <vector>

namespace egadrv::pcmodel {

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
    bytes_[linear(segment, offset)] = value;
  }
  uint16_t read16(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(read8(segment, offset) |
                                 (read8(segment, static_cast<uint16_t>(offset + 1)) << 8));
  }
  void write16(uint16_t segment, uint16_t offset, uint16_t value) {
    write8(segment, offset, static_cast<uint8_t>(value));
    write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  // Whole-memory view, for snapshots and comparisons in tests and tools.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace egadrv::pcmodel
