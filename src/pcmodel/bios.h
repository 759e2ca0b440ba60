#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pcmodel/ega_adapter.h"
#include "pcmodel/trace.h"

namespace egadrv::pcmodel {

// The BIOS video services the driver uses (int 10h functions 00h, 02h, 05h,
// 0Fh), with every call logged in order.
class Bios {
 public:
  static constexpr uint8_t kInitialMode = 0x03;  // 80 x 25 colour text, as after boot

  struct Call {
    uint8_t ah;
    uint8_t al = 0;
    uint8_t bh = 0;
    uint8_t dh = 0;
    uint8_t dl = 0;
    bool operator==(const Call&) const = default;
  };

  struct ModeAndPage {
    uint8_t mode;  // bit 7 set when the last mode set asked to keep video memory
    uint8_t page;
  };

  Bios(EgaAdapter& adapter, Trace& trace) : adapter_(adapter), trace_(trace) {}

  ModeAndPage get_mode();  // 0Fh
  // 00h. Bit 7 of `mode` keeps video memory as it is; otherwise the mode set
  // clears all four planes of every offset. Either way the adapter's
  // registers are left as mode_0f_registers() has them (the one graphics
  // mode this PC models: a set of any other mode, such as the text mode a
  // program returns to, leaves them the same), the latches as they were,
  // and the active page becomes 0.
  void set_mode(uint8_t mode);
  // Every register of the adapter as a set of mode 0x0F leaves it on a
  // 256 KiB adapter: the CPU interface ready for plain writes (write mode 0,
  // read mode 0, rotate 0, replace, no Set/Reset, Bit Mask 0xFF, Map Mask
  // all planes, Colour Don't Care all planes), and the display side as
  // the mode's parameters program it.
  static const EgaRegisters& mode_0f_registers();
  void select_page(uint8_t page);                           // 05h
  void set_cursor(uint8_t page, uint8_t row, uint8_t col);  // 02h

  // Puts the BIOS into a state as if the host had set it up (for tests and
  // tools that start the host in some other mode); logs nothing.
  void preset(uint8_t mode, uint8_t page) {
    mode_ = mode;
    page_ = page & 7;
  }

  // Takes over another BIOS's mode, page and cursor positions (not its log).
  void copy_state_from(const Bios& other) {
    mode_ = other.mode_;
    page_ = other.page_;
    std::memcpy(cursor_, other.cursor_, sizeof cursor_);
  }

  void power_on() {
    mode_ = kInitialMode;
    page_ = 0;
    for (auto& position : cursor_)
      position[0] = position[1] = 0;
    calls_.clear();
  }

  uint8_t mode() const { return mode_; }
  uint8_t page() const { return page_; }
  uint8_t cursor_row(uint8_t page) const { return cursor_[page & 7][0]; }
  uint8_t cursor_col(uint8_t page) const { return cursor_[page & 7][1]; }
  const std::vector<Call>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }

 private:
  EgaAdapter& adapter_;
  Trace& trace_;
  uint8_t mode_ = kInitialMode;
  uint8_t page_ = 0;
  uint8_t cursor_[8][2] = {};
  std::vector<Call> calls_;
};

}  // namespace egadrv::pcmodel
