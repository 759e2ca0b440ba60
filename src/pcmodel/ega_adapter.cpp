#include "pcmodel/ega_adapter.h"

#include <cstring>

namespace egadrv::pcmodel {

void EgaAdapter::out(uint16_t port, uint8_t value) {
  if (trace_.enabled()) trace_.record({TraceEvent::Kind::port_out, 0, port, value});
  switch (port) {
    case kSeqIndexPort:
      seq_index_ = value;
      break;
    case kSeqDataPort:
      if ((seq_index_ & 0x07) == 2) {
        map_mask_ = value & 0x0F;
        update_write_path();
      }
      break;
    case kGcIndexPort:
      gc_index_ = value;
      break;
    case kGcDataPort:
      switch (gc_index_ & 0x0F) {
        case 3:
          function_select_ = value & 0x1F;
          break;
        case 4:
          read_map_ = value & 0x03;
          break;
        case 5:
          mode_ = value;
          break;
        case 8:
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

void EgaAdapter::update_write_path() {
  plane_enable_ = lanes_of_bits(map_mask_);
  bit_mask_lanes_ = bit_mask_ * 0x01010101u;
}

void EgaAdapter::read_write_run(uint16_t offset, uint16_t count, uint16_t stride, uint8_t value) {
  if (trace_.enabled()) {
    for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
      read(offset);
      write(offset, value);
    }
    return;
  }
  accesses_ += 2u * count;
  // The common drawing case, write mode 0 with a full Bit Mask and no
  // rotation, reduces to one combine per byte with the byte as its own latch.
  if ((mode_ & 0x03) == 0 && bit_mask_ == 0xFF && (function_select_ & 0x07) == 0) {
    const uint32_t data = value * 0x01010101u;
    switch ((function_select_ >> 3) & 0x03) {
      case 0:
        combine_run(offset, count, stride, [data](uint32_t) { return data; });
        break;
      case 1:
        combine_run(offset, count, stride, [data](uint32_t cell) { return data & cell; });
        break;
      case 2:
        combine_run(offset, count, stride, [data](uint32_t cell) { return data | cell; });
        break;
      default:
        combine_run(offset, count, stride, [data](uint32_t cell) { return data ^ cell; });
        break;
    }
    return;
  }
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
    latches_ = planes_[offset];
    store(offset, value);
  }
}

template <typename Combine>
void EgaAdapter::combine_run(uint16_t offset, uint16_t count, uint16_t stride, Combine combine) {
  if (count == 0) return;
  const uint32_t enable = plane_enable_;
  uint32_t* cells = planes_.data();
  uint32_t cell = 0;
  if (stride == 1 && uint32_t{offset} + count <= kOffsets) {
    // Contiguous and without wrap-around: a plain loop the compiler can widen.
    // The offsets are distinct, so the last byte still holds, before the
    // loop, what its read will load into the latches.
    uint32_t* run = cells + offset;
    latches_ = run[count - 1];
    for (uint16_t i = 0; i < count; ++i)
      run[i] = (run[i] & ~enable) | (combine(run[i]) & enable);
    return;
  }
  for (uint16_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + stride)) {
    cell = cells[offset];
    cells[offset] = (cell & ~enable) | (combine(cell) & enable);
  }
  latches_ = cell;
}

void EgaAdapter::clear_memory() {
  std::memset(planes_.data(), 0, planes_.size() * sizeof(uint32_t));
}

void EgaAdapter::reset_registers() {
  map_mask_ = 0x0F;
  function_select_ = 0;
  read_map_ = 0;
  mode_ = 0;
  bit_mask_ = 0xFF;
  update_write_path();
}

void EgaAdapter::power_on() {
  clear_memory();
  reset_registers();
  latches_ = 0;
  seq_index_ = gc_index_ = 0;
  accesses_ = 0;
}

void EgaAdapter::set_plane_byte(int plane, uint16_t offset, uint8_t value) {
  uint32_t shift = 8u * static_cast<uint32_t>(plane & 3);
  planes_[offset] = (planes_[offset] & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}

std::vector<uint8_t> EgaAdapter::visible_rows() const {
  std::vector<uint8_t> rows(kVisibleBytes);
  for (uint32_t o = 0; o < kVisibleBytes; ++o) {
    int p = static_cast<int>(o & 1);
    rows[o] = static_cast<uint8_t>(plane_byte(p, static_cast<uint16_t>(o)) |
                                   plane_byte(2 + p, static_cast<uint16_t>(o)));
  }
  return rows;
}

bool EgaAdapter::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
  auto o = static_cast<uint16_t>(y * kBytesPerRow + (x >> 3));
  int p = o & 1;
  uint8_t bits = static_cast<uint8_t>(plane_byte(p, o) | plane_byte(2 + p, o));
  return (bits >> (7 - (x & 7))) & 1;
}

}  // namespace egadrv::pcmodel
