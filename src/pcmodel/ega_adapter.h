#pragma once

#include <cstdint>
#include <vector>

#include "ega/registers.h"
#include "ega/screen.h"
#include "pcmodel/trace.h"

namespace egadrv::pcmodel {

// The ALU of write mode 0, lane by lane on packed planes (or on a vector of
// them): the rotated CPU byte, repeated in every lane, combined with the
// latches by the function (0 replace, 1 AND, 2 OR, 3 XOR: function_of).
// Every write path of the adapter goes through it. The latches are taken by
// reference: g++ then reads them only on the paths that use them, and the
// byte-at-a-time write compiles as tightly as its hand-written switch did.
template <class Lanes>
inline Lanes alu(int function, Lanes data, const Lanes& latches) {
  switch (function) {
    case 1:
      return data & latches;
    case 2:
      return data | latches;
    case 3:
      return data ^ latches;
    default:
      return data;
  }
}

// A cell after a write: the lanes `enable` selects (the Map Mask's planes)
// take `result`, the others keep their byte.
template <class Lanes>
inline Lanes merge_lanes(Lanes cell, Lanes result, Lanes enable) {
  return (cell & ~enable) | (result & enable);
}

// The adapter's memory and the registers the driver programs. Each of the
// 65,536 offsets has four planes, stored packed: plane p is byte p of a
// 32-bit word, so a latch load is one load and a write is a few bitwise
// operations on all four planes at once.
//
// Modelled registers (ega/registers.h): Sequencer Map Mask; Graphics
// Controller Data Rotate/Function Select (rotate count and replace/AND/OR/
// XOR), Read Map Select, Mode (write modes 0, 1 and 2, read mode 0), Bit
// Mask. Other indices, Set/Reset and Enable Set/Reset among them, are
// accepted and ignored; write mode 3 does not exist on this adapter and acts
// as write mode 0; read mode 1 is not modelled and reads as read mode 0.
class EgaAdapter {
 public:
  static constexpr uint32_t kOffsets = 65536;

  explicit EgaAdapter(Trace& trace) : trace_(trace), planes_(kOffsets, 0) {}

  void out(uint16_t port, uint8_t value);

  uint8_t read(uint16_t offset) {
    ++accesses_;
    if (trace_.enabled()) [[unlikely]]
      return traced_read(offset);
    latches_ = planes_[offset];
    return static_cast<uint8_t>(latches_ >> (8 * read_map_));
  }

  void write(uint16_t offset, uint8_t value) {
    ++accesses_;
    if (trace_.enabled()) [[unlikely]] {
      traced_write(offset, value);
      return;
    }
    if (plain_function_ >= 0) {
      // Write mode 0, no rotation, full Bit Mask: the function alone decides.
      uint32_t& cell = planes_[offset];
      cell = merge_lanes(cell, alu(plain_function_, value * 0x01010101u, latches_), plane_enable_);
      return;
    }
    store(offset, value);
  }

  // Reads then writes one offset: the pair every drawn byte costs, in one
  // call with exactly the effect of the two.
  void read_write(uint16_t offset, uint8_t value) {
    if (trace_.enabled() || plain_function_ < 0) [[unlikely]] {
      read(offset);
      write(offset, value);
      return;
    }
    accesses_ += 2;
    uint32_t& cell = planes_[offset];
    latches_ = cell;
    cell = merge_lanes(cell, alu(plain_function_, value * 0x01010101u, cell), plane_enable_);
  }

  // Reads then writes `count` offsets, `stride` apart (offsets wrap at 64 KiB),
  // with exactly the effect of the individual accesses: every byte is read
  // (loading the latches) before it is written.
  void read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value);

  // Sets every plane of every offset to 0 (what a BIOS mode set does).
  void clear_memory();
  // The register state a BIOS mode set leaves.
  void reset_registers();
  // The adapter as at power-on: memory, latches and registers cleared.
  void power_on();
  // Takes over another adapter's memory, latches, registers and port-write
  // record (not its trace or access count).
  void copy_state_from(const EgaAdapter& other);

  // Plane p (0..3) of the byte at `offset`.
  uint8_t plane_byte(int plane, uint16_t offset) const {
    return static_cast<uint8_t>(planes_[offset] >> (8 * plane));
  }
  void set_plane_byte(int plane, uint16_t offset, uint8_t value);
  uint32_t packed(uint16_t offset) const { return planes_[offset]; }
  const std::vector<uint32_t>& packed_planes() const { return planes_; }

  // The visible picture, 80 bytes per scan line, bit 7 the leftmost pixel: a
  // pixel is lit when plane p or plane 2 + p holds it, p the parity of its
  // byte's offset.
  std::vector<uint8_t> visible_rows() const;
  bool pixel(int x, int y) const;

  uint8_t map_mask() const { return map_mask_; }
  uint8_t function_select() const { return function_select_; }
  uint8_t read_map_select() const { return read_map_; }
  uint8_t mode() const { return mode_; }
  uint8_t bit_mask() const { return bit_mask_; }
  uint32_t latches() const { return latches_; }
  // Video-memory reads and writes so far, a measure of the work done.
  uint64_t accesses() const { return accesses_; }
  // Port writes since power-on, always counted, and a digest of their ports
  // and values in order: two machines that wrote the same bytes to the same
  // ports in the same order have equal digests.
  uint64_t port_writes() const { return port_writes_; }
  uint64_t port_write_digest() const { return port_write_digest_; }

 private:
  static constexpr uint64_t kDigestBasis = 0xcbf29ce484222325u;  // FNV-1a
  static constexpr uint64_t kDigestPrime = 0x100000001b3u;

  // The accesses while the trace is on, kept out of line so that the
  // untraced accesses stay small enough to inline into drawing loops.
  uint8_t traced_read(uint16_t offset);
  void traced_write(uint16_t offset, uint8_t value);
  void store(uint16_t offset, uint8_t value);
  void update_write_path();

  Trace& trace_;
  std::vector<uint32_t> planes_;
  uint32_t latches_ = 0;
  uint64_t accesses_ = 0;
  uint64_t port_writes_ = 0;
  uint64_t port_write_digest_ = kDigestBasis;
  uint8_t seq_index_ = 0;
  uint8_t gc_index_ = 0;
  uint8_t map_mask_ = map_mask_planes;
  uint8_t function_select_ = 0;
  uint8_t read_map_ = 0;
  uint8_t mode_ = 0;
  uint8_t bit_mask_ = bit_mask_all;
  // Derived from the registers above, so a write needs no decoding.
  uint32_t plane_enable_ = 0xFFFFFFFF;  // Map Mask as byte lanes
  uint32_t bit_mask_lanes_ = 0xFFFFFFFF;
  // The function (function_of: 0 replace, 1 AND, 2 OR, 3 XOR) when a write is
  // write mode 0 with no rotation and a full Bit Mask; -1 otherwise.
  int8_t plain_function_ = 0;
};

}  // namespace egadrv::pcmodel
