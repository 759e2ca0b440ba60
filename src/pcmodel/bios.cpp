#include "pcmodel/bios.h"

#include "pc/bios_video.h"

namespace egadrv::pcmodel {
namespace {

template <size_t N>
constexpr void copy_bytes(uint8_t* to, const uint8_t (&from)[N]) {
  for (size_t i = 0; i < N; ++i)
    to[i] = from[i];
}

constexpr EgaRegisters make_mode_0f_registers() {
  EgaRegisters r;
  // Reset, Clocking Mode (8-dot characters), Map Mask, Character Map Select,
  // Memory Mode (sequential addressing, more than 64 KiB).
  copy_bytes(r.sequencer, {0x03, 0x01, 0x0F, 0x00, 0x06});
  // Set/Reset, Enable Set/Reset, Colour Compare, Function Select, Read Map
  // Select, Mode, Miscellaneous (graphics at A000 for 64 KiB), Colour Don't
  // Care (all four planes compared, as DOSBox's BIOS leaves it: a program
  // that reads in read mode 1 without setting it gets what it gets there),
  // Bit Mask.
  copy_bytes(r.graphics, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF});
  // The indices as loading the registers in order leaves them: the Graphics
  // Controller's at its last register, the Bit Mask (DOSBox's BIOS leaves it
  // so: a data write with no index first reaches the Bit Mask); the
  // Sequencer's at its Reset register, written last to restart it.
  r.gc_index = gc_bit_mask;
  r.seq_index = seq_reset;
  // 350 lines, monochrome addresses (3Bx), video memory enabled.
  r.misc_output = 0xA2;
  copy_bytes(r.crtc, {0x60, 0x4F, 0x56, 0x1A, 0x50, 0xE0, 0x70, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x5E, 0x2E, 0x5D, 0x28, 0x0D, 0x5E, 0x6E, 0x8B, 0xFF});
  // The palette (black, video, blink, intense), Mode Control, Overscan,
  // Colour Plane Enable (planes 0 and 2), Horizontal Pel Panning.
  copy_bytes(r.attribute, {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00, 0x08,
                           0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x0B, 0x00, 0x05, 0x00});
  // The Attribute Controller's index as the BIOS leaves it: palette
  // addressing off the display's source, so the screen shows.
  r.attribute_index = 0x20;
  return r;
}

constexpr EgaRegisters kMode0FRegisters = make_mode_0f_registers();

}  // namespace

const EgaRegisters& Bios::mode_0f_registers() {
  return kMode0FRegisters;
}

Bios::ModeAndPage Bios::get_mode() {
  calls_.push_back({bios_get_video_mode});
  trace_.record_call(TraceEvent::Kind::bios, bios_get_video_mode, {});
  return {mode_, page_};
}

void Bios::set_mode(uint8_t mode) {
  calls_.push_back({bios_set_video_mode, mode});
  trace_.record_call(TraceEvent::Kind::bios, bios_set_video_mode, {mode});
  mode_ = mode;
  page_ = 0;
  for (auto& position : cursor_)
    position[0] = position[1] = 0;
  if ((mode & 0x80) == 0) adapter_.clear_memory();
  adapter_.load_registers(kMode0FRegisters);
}

void Bios::select_page(uint8_t page) {
  calls_.push_back({bios_select_display_page, page});
  trace_.record_call(TraceEvent::Kind::bios, bios_select_display_page, {page});
  page_ = page & 7;
}

void Bios::set_cursor(uint8_t page, uint8_t row, uint8_t col) {
  calls_.push_back({bios_set_cursor_position, 0, page, row, col});
  trace_.record_call(TraceEvent::Kind::bios, bios_set_cursor_position, {page, row, col});
  cursor_[page & 7][0] = row;
  cursor_[page & 7][1] = col;
}

}  // namespace egadrv::pcmodel
