/*
 * Models the CPU's view of an EGA adapter: port writes land in a register record, and memory reads
 * and writes pass through four latches and a configurable write path. Registers that shape memory
 * access also refresh derived fields, and the access code consults those fields instead of
 * decoding registers each time. A read loads the latches and later writes consume them, so the
 * order of reads and writes changes the result. Bulk state changes go through load_registers,
 * which rebuilds the derived fields from scratch.
 */
#include "pcmodel/ega_adapter.h"

#include <cstdio>
#include <cstring>

namespace egadrv::pcmodel {
namespace {

// Bit p of an index spread over byte lane p: all ones or all zeros per plane.
struct PlaneLanes {
  uint32_t of[16];
  constexpr PlaneLanes() : of() {
    // For example, entry 5 (bits 0 and 2) becomes 0x00FF00FF, selecting planes 0 and 2.
    for (uint32_t bits = 0; bits < 16; ++bits)
      for (uint32_t p = 0; p < 4; ++p)
        if (bits & (1u << p)) of[bits] |= 0xFFu << (8 * p);
  }
};
constexpr PlaneLanes kPlaneLanes;

uint8_t rotate_right(uint8_t value, int count) {
  count &= 7;
  if (count == 0) return value;
  // The bits shifted out on the right re-enter at the top, and the cast drops what the left shift
  // pushed beyond bit 7: 0x81 by 1 gives 0x40 | 0x80 = 0xC0.
  return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

std::string port_text(uint16_t port) {
  char text[16];
  std::snprintf(text, sizeof text, "%04xh", port);
  return text;
}

std::string byte_text(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02xh", value);
  return text;
}

}  // namespace

PortError PortError::no_such_port_write(uint16_t port, uint8_t value) {
  return PortError("a write of " + byte_text(value) + " to port " + port_text(port) +
                   ", which nothing on this PC answers");
}

PortError PortError::no_such_port_read(uint16_t port) {
  return PortError("a read of port " + port_text(port) + ", which nothing on this PC answers");
}

PortError PortError::write_only_read(uint16_t port) {
  return PortError("a read of port " + port_text(port) +
                   ", a register of the adapter that can only be written");
}

// Callers reach this only once the port is known to be accepted, so a refused write leaves the
// count, digest and trace unchanged.
[[gnu::always_inline]] inline void EgaAdapter::count_write(uint16_t port, uint8_t value) {
  ++port_writes_;
  // The port goes in low byte first, then the value; the multiply after each XOR makes the digest
  // depend on order as well as content.
  for (uint8_t byte : {static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8), value})
    port_write_digest_ = (port_write_digest_ ^ byte) * kDigestPrime;
  if (trace_.enabled()) [[unlikely]]
    trace_.record({TraceEvent::Kind::port_out, 0, port, value});
}

void EgaAdapter::out(uint16_t port, uint8_t value) {
  if (port == gc_data_port) {  // the most frequent: Read Map Select, Bit Mask, Mode...
    count_write(port, value);
    const uint8_t index = regs_.gc_index & gc_index_bits;
    regs_.graphics[index] = value;
    // Read Map Select affects nothing but the read shift, so the result equals its case in
    // graphics_changed: map 2 gives a shift of 16.
    if (index == gc_read_map_select)  // between the reads of a capture: keep it short
      read_shift_ = static_cast<uint8_t>(8 * (value & read_map_bits));
    else
      graphics_changed(index);
    return;
  }
  if (port == gc_index_port) {
    count_write(port, value);
    regs_.gc_index = value;
    return;
  }
  switch (port) {
    case seq_index_port:
      count_write(port, value);
      regs_.seq_index = value;
      break;
    case seq_data_port:
      count_write(port, value);
      regs_.sequencer[regs_.seq_index & seq_index_bits] = value;
      // The Map Mask decides which planes Set/Reset can matter for, so the plain-path test has to
      // be repeated along with the lanes.
      if ((regs_.seq_index & seq_index_bits) == seq_map_mask) {
        plane_enable_ = kPlaneLanes.of[map_mask()];
        update_plain_function();
      }
      break;
    default:
      display_out(port, value);
      break;
  }
}

void EgaAdapter::display_out(uint16_t port, uint8_t value) {
  // This first switch only filters: an unknown port throws before anything is counted or stored.
  switch (port) {
    case attribute_port:
    case misc_output_port:
    case graphics_1_position_port:
    case graphics_2_position_port:
    case crtc_index_mono_port:
    case crtc_data_mono_port:
    case crtc_index_color_port:
    case crtc_data_color_port:
    case input_status_1_mono_port:
    case input_status_1_color_port:
      break;
    default:
      throw PortError::no_such_port_write(port, value);
  }
  count_write(port, value);
  switch (port) {
    case attribute_port:
      // One port serves both index and data. The flip-flop says which comes next and turns over
      // after each write; a read of Input Status 1 sets it back to index.
      if (regs_.attribute_data_next)
        regs_.attribute[regs_.attribute_index & attribute_index_bits] = value;
      else
        regs_.attribute_index = value;
      regs_.attribute_data_next = !regs_.attribute_data_next;
      break;
    case misc_output_port:
      regs_.misc_output = value;
      break;
    case graphics_1_position_port:
      regs_.graphics_1_position = value;
      break;
    case graphics_2_position_port:
      regs_.graphics_2_position = value;
      break;
    case crtc_index_mono_port:
    case crtc_index_color_port:
      regs_.crtc_index = value;
      break;
    case crtc_data_mono_port:
    case crtc_data_color_port:
      regs_.crtc[regs_.crtc_index & crtc_index_bits] = value;
      break;
    // The ports left over are the two Input Status 1 addresses, which reach Feature Control when
    // written.
    default:  // Feature Control
      regs_.feature_control = value;
      break;
  }
}

uint8_t EgaAdapter::in(uint16_t port) {
  switch (port) {
    case input_status_1_mono_port:
    case input_status_1_color_port:
      // Both bits flip on each read, so a loop polling one of them for either level ends within
      // two reads.
      regs_.input_status_1 ^= input_status_vertical_retrace | input_status_display_disabled;
      regs_.attribute_data_next = false;
      return regs_.input_status_1;
    case input_status_0_port:
      return 0x00;  // no retrace interrupt pending; switch sense 0
    case seq_index_port:
    case seq_data_port:
    case gc_index_port:
    case gc_data_port:
    case attribute_port:
    case graphics_1_position_port:
    case graphics_2_position_port:
    case crtc_index_mono_port:
    case crtc_data_mono_port:
    case crtc_index_color_port:
    case crtc_data_color_port:
      throw PortError::write_only_read(port);
    default:
      throw PortError::no_such_port_read(port);
  }
}

// The caller has already counted the access. Read mode 1 also comes here with the trace off, and
// the latches are loaded first because both read modes take their result from them.
uint8_t EgaAdapter::traced_read(uint16_t offset) {
  if (trace_.enabled()) trace_.record({TraceEvent::Kind::vram_read, 0, offset});
  latches_ = planes_[offset];
  return read_value();
}

// Goes through the general store even when the plain function would apply; the two give the same
// bytes.
void EgaAdapter::traced_write(uint16_t offset, uint8_t value) {
  trace_.record({TraceEvent::Kind::vram_write, 0, offset, value});
  store(offset, value);
}

void EgaAdapter::update_paths() {
  plane_enable_ = kPlaneLanes.of[map_mask()];
  // The plain function is recomputed several times here from fields not yet refreshed. The Bit
  // Mask comes last and ends with that update, so the final value rests on current fields.
  for (uint8_t index = 0; index <= gc_bit_mask; ++index)
    graphics_changed(index);
}

// Keeps the derived fields of one Graphics Controller register up to date
// (the display side has none).
void EgaAdapter::graphics_changed(uint8_t index) {
  // Cases that return cannot alter the plain-path test; those that break can. Set/Reset itself
  // returns because its value counts only on planes where Enable Set/Reset is on.
  switch (index) {
    case gc_set_reset:
      set_reset_lanes_ = kPlaneLanes.of[set_reset()];
      return;
    case gc_enable_set_reset:
      enable_set_reset_lanes_ = kPlaneLanes.of[enable_set_reset()];
      break;
    case gc_color_compare:
      compare_lanes_ = kPlaneLanes.of[color_compare_planes()];
      return;
    case gc_function_select:
      rotate_count_ = rotate_count_of(function_select());
      function_ = function_of(function_select());
      break;
    case gc_read_map_select:
      read_shift_ = static_cast<uint8_t>(8 * read_map_select());
      return;
    case gc_mode:
      write_mode_ = write_mode_of(mode());
      compare_reads_ = (mode() & read_mode_bit) != 0;
      break;
    case gc_color_dont_care:
      dont_care_lanes_ = kPlaneLanes.of[color_dont_care()];
      return;
    case gc_bit_mask:
      bit_mask_lanes_ = bit_mask() * 0x01010101u;
      break;
    default:
      return;
  }
  update_plain_function();
}

void EgaAdapter::update_plain_function() {
  // Set/Reset on a plane the Map Mask shuts off does no harm: enable 8 with mask 7 is still plain.
  // The write mode and rotate count are read from derived fields, which must be current before
  // this call.
  const bool plain = write_mode_ == 0 && bit_mask() == bit_mask_all && rotate_count_ == 0 &&
                     (enable_set_reset() & map_mask()) == 0;
  plain_function_ = plain ? static_cast<int8_t>(function_) : int8_t{-1};
}

// The value all four planes would take from a CPU write of `value` (before
// the Map Mask chooses which of them do).
uint32_t EgaAdapter::write_result(uint8_t value) const {
  uint32_t data;
  uint32_t mask = bit_mask_lanes_;
  switch (write_mode_) {
    case 1:
      // Write mode 1 ignores the CPU byte, the function and the Bit Mask.
      return latches_;
    case 2:
      // The low four bits act as a colour, one bit per plane: 5 fills planes 0 and 2 with 0xFF and
      // the others with 0.
      data = kPlaneLanes.of[value & plane_bits];
      break;
    case 3:
      // Set/Reset supplies all four planes here whatever Enable Set/Reset holds, and the rotated
      // CPU byte only narrows the Bit Mask.
      data = set_reset_lanes_;
      mask &= rotate_right(value, rotate_count_) * 0x01010101u;
      break;
    default:
      data = rotate_right(value, rotate_count_) * 0x01010101u;
      // Planes with Set/Reset enabled take their solid colour byte; the others take the rotated
      // CPU byte.
      data = (data & ~enable_set_reset_lanes_) | (set_reset_lanes_ & enable_set_reset_lanes_);
      break;
  }
  // Bits outside the mask come from the latches, not from memory. With replace, mask 0xF0, data
  // 0xAA and latch 0x55, a plane gets 0xA5.
  return (alu(function_, data, latches_) & mask) | (latches_ & ~mask);
}

// Leaves the latches alone, so successive writes keep using the last byte read.
void EgaAdapter::store(uint16_t offset, uint8_t value) {
  uint32_t& cell = planes_[offset];
  // Write mode 1 first: the copy of a saved screen area takes it byte by byte.
  cell = merge_lanes(cell, write_mode_ == 1 ? latches_ : write_result(value), plane_enable_);
}

namespace {

// One byte of a run in the plain write path: the byte is its own latch.
// Works on one packed cell or on a vector of them.
template <int Function, class Cells>
inline Cells combine(Cells cell, Cells data, Cells enable) {
  return merge_lanes(cell, alu(Function, data, cell), enable);
}

// Offsets that do not wrap, each once: eight cells at a time.
template <int Function>
void combine_span(uint32_t* cells, uint32_t count, uint32_t data, uint32_t enable) {
  typedef uint32_t Four __attribute__((vector_size(16)));
  const Four data4 = {data, data, data, data};
  const Four enable4 = {enable, enable, enable, enable};
  // Whole blocks of eight come first and the rest singly: a count of 19 gives 16 cells in blocks
  // and 3 in the tail.
  uint32_t* const blocks_end = cells + (count & ~7u);
  uint32_t* const end = cells + count;
  for (; cells != blocks_end; cells += 8) {
    Four low, high;
    // A run may start at any cell, so memcpy is used to load and store vectors without requiring
    // 16-byte alignment.
    std::memcpy(&low, cells, sizeof low);
    std::memcpy(&high, cells + 4, sizeof high);
    low = combine<Function>(low, data4, enable4);
    high = combine<Function>(high, data4, enable4);
    std::memcpy(cells, &low, sizeof low);
    std::memcpy(cells + 4, &high, sizeof high);
  }
  for (; cells != end; ++cells)
    *cells = combine<Function>(*cells, data, enable);
}

// Any stride; offsets wrap at 64 KiB and may repeat. Returns the old value
// of the last byte, which the latches end with.
template <int Function>
uint32_t combine_strided(uint32_t* cells, uint16_t offset, uint16_t count, uint16_t stride,
                         uint32_t data, uint32_t enable) {
  uint32_t cell = 0;
  // Each step reloads its cell, so a repeated offset sees the earlier write. With stride 0, count
  // 2 and XOR, the enabled planes end as they began, and the latches hold the value in between.
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
    cell = cells[offset];
    cells[offset] = combine<Function>(cell, data, enable);
  }
  return cell;
}

template <int Function>
uint32_t combine_run(uint32_t* cells, uint16_t offset, uint16_t count, uint16_t stride,
                     uint32_t data, uint32_t enable) {
  // The sum is taken in 32 bits so that it cannot wrap: offset 0xFFF0 with count 16 fits the span,
  // while 17 takes the wrapping loop.
  if (stride == 1 && uint32_t{offset} + count <= EgaAdapter::kOffsets) {
    // Must be read before the span overwrites it, and needs a count of at least 1.
    const uint32_t last = cells[offset + count - 1];
    combine_span<Function>(cells + offset, count, data, enable);
    return last;
  }
  return combine_strided<Function>(cells, offset, count, stride, data, enable);
}

}  // namespace

void EgaAdapter::read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value) {
  if (trace_.enabled()) {  // the individual accesses count themselves
    for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
      read(offset);
      write(offset, value);
    }
    return;
  }
  accesses_ += 2u * count;
  // An empty run performs no read, so the latches must keep their value; combine_run would also
  // index the cell before the run.
  if (count == 0) return;
  if (plain_function_ >= 0) {
    const uint32_t data = value * 0x01010101u;
    uint32_t* cells = planes_.data();
    // Turning the function into a template argument settles the choice once per run instead of
    // once per byte.
    switch (plain_function_) {
      case 0:
        latches_ = combine_run<0>(cells, offset, count, stride, data, plane_enable_);
        break;
      case 1:
        latches_ = combine_run<1>(cells, offset, count, stride, data, plane_enable_);
        break;
      case 2:
        latches_ = combine_run<2>(cells, offset, count, stride, data, plane_enable_);
        break;
      default:
        latches_ = combine_run<3>(cells, offset, count, stride, data, plane_enable_);
        break;
    }
    return;
  }
  // The general path loads the latches for each byte before storing, since the write result may
  // depend on them.
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
    latches_ = planes_[offset];
    store(offset, value);
  }
}

void EgaAdapter::clear_memory() {
  std::memset(planes_.data(), 0, planes_.size() * sizeof(uint32_t));
}

void EgaAdapter::copy_state_from(const EgaAdapter& other) {
  planes_ = other.planes_;
  latches_ = other.latches_;
  port_writes_ = other.port_writes_;
  port_write_digest_ = other.port_write_digest_;
  // The derived fields are rebuilt from the copied registers rather than copied.
  load_registers(other.regs_);
}

void EgaAdapter::load_registers(const EgaRegisters& registers) {
  regs_ = registers;
  update_paths();
}

void EgaAdapter::power_on() {
  clear_memory();
  load_registers(EgaRegisters{});
  latches_ = 0;
  accesses_ = 0;
  port_writes_ = 0;
  // Restarting from the basis lets runs before and after a power-on be compared by digest.
  port_write_digest_ = kDigestBasis;
}

// Changes one byte lane directly, bypassing latches, Map Mask, trace and access count. The plane
// number wraps modulo 4.
void EgaAdapter::set_plane_byte(int plane, uint16_t offset, uint8_t value) {
  uint32_t shift = 8u * static_cast<uint32_t>(plane & 3);
  planes_[offset] = (planes_[offset] & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}

std::vector<uint8_t> EgaAdapter::visible_rows() const {
  std::vector<uint8_t> rows(visible_bytes);
  for (uint32_t o = 0; o < visible_bytes; ++o) {
    int p = static_cast<int>(o & 1);
    rows[o] = static_cast<uint8_t>(plane_byte(p, static_cast<uint16_t>(o)) |
                                   plane_byte(2 + p, static_cast<uint16_t>(o)));
  }
  return rows;
}

bool EgaAdapter::pixel(int x, int y) const {
  // Coordinates off the screen read as unlit.
  if (x < 0 || x >= screen_width || y < 0 || y >= screen_rows) return false;
  // For x = 13, y = 0 the offset is 1, which is odd, so planes 1 and 3 are combined and bit 2 is
  // tested.
  auto o = static_cast<uint16_t>(y * bytes_per_row + (x >> 3));
  int p = o & 1;
  uint8_t bits = static_cast<uint8_t>(plane_byte(p, o) | plane_byte(2 + p, o));
  return (bits >> (7 - (x & 7))) & 1;
}

}  // namespace egadrv::pcmodel
