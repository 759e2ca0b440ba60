#include "pcmodel/ega_adapter.h"

#include <cstring>

namespace egadrv::pcmodel {
namespace {

uint32_t lanes_of_bits(uint8_t bits) {
  uint32_t lanes = 0;
  for (int p = 0; p < 4; ++p)
    if (bits & (1 << p)) lanes |= 0xFFu << (8 * p);
  return lanes;
}

uint8_t rotate_right(uint8_t value, int count) {
  count &= 7;
  if (count == 0) return value;
  return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

}  // namespace

void EgaAdapter::out(uint16_t port, uint8_t value) {
  ++port_writes_;
  for (uint8_t byte : {static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8), value})
    port_write_digest_ = (port_write_digest_ ^ byte) * kDigestPrime;
  if (trace_.enabled()) trace_.record({TraceEvent::Kind::port_out, 0, port, value});
  switch (port) {
    case seq_index_port:
      seq_index_ = value;
      break;
    case seq_data_port:
      if ((seq_index_ & seq_index_bits) == seq_map_mask) {
        map_mask_ = value & map_mask_planes;
        update_write_path();
      }
      break;
    case gc_index_port:
      gc_index_ = value;
      break;
    case gc_data_port:
      switch (gc_index_ & gc_index_bits) {
        case gc_function_select:
          function_select_ = value & function_select_bits;
          update_write_path();
          break;
        case gc_read_map_select:
          read_map_ = value & read_map_bits;
          break;
        case gc_mode:
          mode_ = value;
          update_write_path();
          break;
        case gc_bit_mask:
          bit_mask_ = value;
          update_write_path();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

uint8_t EgaAdapter::traced_read(uint16_t offset) {
  trace_.record({TraceEvent::Kind::vram_read, 0, offset});
  latches_ = planes_[offset];
  return static_cast<uint8_t>(latches_ >> (8 * read_map_));
}

void EgaAdapter::traced_write(uint16_t offset, uint8_t value) {
  trace_.record({TraceEvent::Kind::vram_write, 0, offset, value});
  store(offset, value);
}

void EgaAdapter::update_write_path() {
  plane_enable_ = lanes_of_bits(map_mask_);
  bit_mask_lanes_ = bit_mask_ * 0x01010101u;
  const bool plain = write_mode_of(mode_) == 0 && bit_mask_ == bit_mask_all &&
                     rotate_count_of(function_select_) == 0;
  plain_function_ = plain ? static_cast<int8_t>(function_of(function_select_)) : int8_t{-1};
}

void EgaAdapter::store(uint16_t offset, uint8_t value) {
  uint32_t result;
  switch (write_mode_of(mode_)) {
    case 1:
      result = latches_;
      break;
    case 2: {
      // Each plane receives all ones or all zeros from bit p of the value.
      uint32_t data = lanes_of_bits(value & 0x0F);
      result = (data & bit_mask_lanes_) | (latches_ & ~bit_mask_lanes_);
      break;
    }
    default: {
      const uint32_t data = rotate_right(value, rotate_count_of(function_select_)) * 0x01010101u;
      result = (alu(function_of(function_select_), data, latches_) & bit_mask_lanes_) |
               (latches_ & ~bit_mask_lanes_);
      break;
    }
  }
  uint32_t& cell = planes_[offset];
  cell = merge_lanes(cell, result, plane_enable_);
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
  uint32_t* const blocks_end = cells + (count & ~7u);
  uint32_t* const end = cells + count;
  for (; cells != blocks_end; cells += 8) {
    Four low, high;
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
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
    cell = cells[offset];
    cells[offset] = combine<Function>(cell, data, enable);
  }
  return cell;
}

template <int Function>
uint32_t combine_run(uint32_t* cells, uint16_t offset, uint16_t count, uint16_t stride,
                     uint32_t data, uint32_t enable) {
  if (stride == 1 && uint32_t{offset} + count <= EgaAdapter::kOffsets) {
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
  if (count == 0) return;
  if (plain_function_ >= 0) {
    const uint32_t data = value * 0x01010101u;
    uint32_t* cells = planes_.data();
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
  seq_index_ = other.seq_index_;
  gc_index_ = other.gc_index_;
  map_mask_ = other.map_mask_;
  function_select_ = other.function_select_;
  read_map_ = other.read_map_;
  mode_ = other.mode_;
  bit_mask_ = other.bit_mask_;
  update_write_path();
}

void EgaAdapter::power_on() {
  clear_memory();
  reset_registers();
  latches_ = 0;
  seq_index_ = gc_index_ = 0;
  accesses_ = 0;
  port_writes_ = 0;
  port_write_digest_ = kDigestBasis;
}

void EgaAdapter::reset_registers() {
  map_mask_ = map_mask_planes;
  function_select_ = 0;
  read_map_ = 0;
  mode_ = mode_write_0;
  bit_mask_ = bit_mask_all;
  update_write_path();
}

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
  if (x < 0 || x >= screen_width || y < 0 || y >= screen_rows) return false;
  auto o = static_cast<uint16_t>(y * bytes_per_row + (x >> 3));
  int p = o & 1;
  uint8_t bits = static_cast<uint8_t>(plane_byte(p, o) | plane_byte(2 + p, o));
  return (bits >> (7 - (x & 7))) & 1;
}

}  // namespace egadrv::pcmodel
