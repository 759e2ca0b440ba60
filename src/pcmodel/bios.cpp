#include "pcmodel/bios.h"

namespace egadrv::pcmodel {

Bios::ModeAndPage Bios::get_mode() {
  calls_.push_back({0x0F});
  trace_.record_call(TraceEvent::Kind::bios, 0x0F, {});
  return {mode_, page_};
}

void Bios::set_mode(uint8_t mode) {
  calls_.push_back({0x00, mode});
  trace_.record_call(TraceEvent::Kind::bios, 0x00, {mode});
  mode_ = mode;
  page_ = 0;
  for (auto& position : cursor_)
    position[0] = position[1] = 0;
  if ((mode & 0x80) == 0) adapter_.clear_memory();
  adapter_.reset_registers();
}

void Bios::select_page(uint8_t page) {
  calls_.push_back({0x05, page});
  trace_.record_call(TraceEvent::Kind::bios, 0x05, {page});
  page_ = page & 7;
}

void Bios::set_cursor(uint8_t page, uint8_t row, uint8_t col) {
  calls_.push_back({0x02, 0, page, row, col});
  trace_.record_call(TraceEvent::Kind::bios, 0x02, {page, row, col});
  cursor_[page & 7][0] = row;
  cursor_[page & 7][1] = col;
}

}  // namespace egadrv::pcmodel
