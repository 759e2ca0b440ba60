#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ega/registers.h"
#include "ega/screen.h"
#include "pcmodel/trace.h"

namespace egadrv::pcmodel {

// The ALU of write modes 0, 2 and 3, lane by lane on packed planes (or on a
// vector of them): each plane's data combined with the latches by the
// function (0 replace, 1 AND, 2 OR, 3 XOR: function_of). Every write path
// of the adapter goes through it. The latches are taken by reference: g++
// then reads them only on the paths that use them, and the byte-at-a-time
// write compiles as tightly as a hand-written switch.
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

// A port access the emulated PC cannot answer: a port nothing decodes, or a
// read of a register that can only be written. The message names the port
// and, for a write, the value.
class PortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static PortError no_such_port_write(uint16_t port, uint8_t value);
  static PortError no_such_port_read(uint16_t port);
  static PortError write_only_read(uint16_t port);
};

// Every register the adapter has, as a program last wrote it (index and
// data), the ones the model acts on and the display-side ones it only
// records (ega/registers.h). The modelled fields are taken through their
// bit masks where they are used; the record keeps the bytes written.
struct EgaRegisters {
  uint8_t seq_index = 0;
  uint8_t gc_index = 0;
  uint8_t crtc_index = 0;
  uint8_t attribute_index = 0;
  bool attribute_data_next = false;  // the Attribute Controller's flip-flop
  uint8_t sequencer[seq_registers] = {0, 0, map_mask_planes, 0, 0, 0, 0, 0};
  uint8_t graphics[gc_registers] = {0, 0, 0, 0, 0, 0, 0, 0, bit_mask_all};
  uint8_t crtc[crtc_registers] = {};
  uint8_t attribute[attribute_registers] = {};
  uint8_t misc_output = 0;
  uint8_t feature_control = 0;
  uint8_t graphics_1_position = 0;
  uint8_t graphics_2_position = 0;
  uint8_t input_status_1 = 0;  // the retrace bits the next read toggles from

  bool operator==(const EgaRegisters&) const = default;
};

// The adapter's memory and registers. Each of the 65,536 offsets has four
// planes, stored packed: plane p is byte p of a 32-bit word, so a latch
// load is one load and a write is a few bitwise operations on all four
// planes at once.
//
// The whole CPU interface is modelled (ega/registers.h): Map Mask,
// Set/Reset, Enable Set/Reset, Colour Compare, Data Rotate/Function Select,
// Read Map Select, Mode (write modes 0 to 3, read modes 0 and 1), Colour
// Don't Care and Bit Mask. The display-side registers are recorded; Input
// Status 1 toggles its retrace bits; any other port is a PortError.
class EgaAdapter {
 public:
  static constexpr uint32_t kOffsets = 65536;

  explicit EgaAdapter(Trace& trace) : trace_(trace), planes_(kOffsets, 0) { update_paths(); }

  // A byte written to a port; throws PortError for a port the PC lacks.
  void out(uint16_t port, uint8_t value);
  // A byte read from a port; throws PortError for a port the PC lacks or a
  // register that can only be written.
  uint8_t in(uint16_t port);

  uint8_t read(uint16_t offset) {
    ++accesses_;
    if (trace_.enabled() | compare_reads_) [[unlikely]]
      return traced_read(offset);
    latches_ = planes_[offset];
    return static_cast<uint8_t>(latches_ >> read_shift_);
  }

  void write(uint16_t offset, uint8_t value) {
    ++accesses_;
    if (trace_.enabled()) [[unlikely]] {
      traced_write(offset, value);
      return;
    }
    if (plain_function_ >= 0) {
      // Write mode 0, no rotation, full Bit Mask, no Set/Reset on the
      // planes written: the function alone decides.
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
  // Puts every register as `registers` has it, as a BIOS mode set does
  // (no port write is counted).
  void load_registers(const EgaRegisters& registers);
  // The adapter as at power-on: memory, latches and registers cleared
  // (Map Mask all planes, Bit Mask all bits, the rest 0).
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

  // The modelled registers, through their bit masks.
  uint8_t map_mask() const { return regs_.sequencer[seq_map_mask] & map_mask_planes; }
  uint8_t set_reset() const { return regs_.graphics[gc_set_reset] & plane_bits; }
  uint8_t enable_set_reset() const { return regs_.graphics[gc_enable_set_reset] & plane_bits; }
  uint8_t color_compare_planes() const { return regs_.graphics[gc_color_compare] & plane_bits; }
  uint8_t function_select() const {
    return regs_.graphics[gc_function_select] & function_select_bits;
  }
  uint8_t read_map_select() const { return regs_.graphics[gc_read_map_select] & read_map_bits; }
  uint8_t mode() const { return regs_.graphics[gc_mode]; }
  uint8_t color_dont_care() const { return regs_.graphics[gc_color_dont_care] & plane_bits; }
  uint8_t bit_mask() const { return regs_.graphics[gc_bit_mask]; }
  // Every register as last written, display side included.
  const EgaRegisters& registers() const { return regs_; }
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

  // The accesses while the trace is on (and the reads of read mode 1), kept
  // out of line so that the others stay small enough to inline into
  // drawing loops.
  uint8_t traced_read(uint16_t offset);
  // Counts an accepted port write in the record and the trace.
  void count_write(uint16_t port, uint8_t value);
  // A write to a port outside the CPU interface: recorded or refused.
  void display_out(uint16_t port, uint8_t value);
  void traced_write(uint16_t offset, uint8_t value);
  uint8_t read_value() const {
    return compare_reads_ ? color_compare() : static_cast<uint8_t>(latches_ >> read_shift_);
  }
  // Read mode 1: a bit is 1 where every compared plane's latch bit equals
  // its Colour Compare bit.
  uint8_t color_compare() const {
    uint32_t differ = (latches_ ^ compare_lanes_) & dont_care_lanes_;
    differ |= differ >> 16;
    differ |= differ >> 8;
    return static_cast<uint8_t>(~differ);
  }
  void store(uint16_t offset, uint8_t value);
  uint32_t write_result(uint8_t value) const;
  void update_paths();
  void graphics_changed(uint8_t index);
  void update_plain_function();

  Trace& trace_;
  std::vector<uint32_t> planes_;
  uint32_t latches_ = 0;
  uint64_t accesses_ = 0;
  uint64_t port_writes_ = 0;
  uint64_t port_write_digest_ = kDigestBasis;
  EgaRegisters regs_;
  // Derived from the registers, so that an access needs no decoding.
  uint32_t plane_enable_ = 0xFFFFFFFF;  // Map Mask as byte lanes
  uint32_t bit_mask_lanes_ = 0xFFFFFFFF;
  uint32_t set_reset_lanes_ = 0;
  uint32_t enable_set_reset_lanes_ = 0;
  uint32_t compare_lanes_ = 0;
  uint32_t dont_care_lanes_ = 0;
  uint8_t write_mode_ = 0;
  uint8_t rotate_count_ = 0;
  uint8_t function_ = 0;
  uint8_t read_shift_ = 0;  // 8 * Read Map Select
  bool compare_reads_ = false;
  // The function (function_of: 0 replace, 1 AND, 2 OR, 3 XOR) when a write is
  // write mode 0 with no rotation, a full Bit Mask and no Set/Reset on a
  // plane the Map Mask enables; -1 otherwise.
  int8_t plain_function_ = 0;
};

}  // namespace egadrv::pcmodel
