/*
 * Serves the guest's int 21h and int 10h from the machine's Dos and Bios models. The interrupt
 * callback enters here once it has recognised the int instruction; the service is first counted
 * against the call's bound, then chosen by AH. Arguments are read from the emulator's registers
 * and results written back there, so the guest finds them when it resumes after the int. A
 * function not served becomes a fault that stops the call.
 */
#include "host/x86_emulator.h"

#include "pc/bios_video.h"
#include "pc/dos_services.h"

namespace egadrv::host {

using namespace x86;

namespace {

constexpr uint8_t kTextColumns = 80;
constexpr uint16_t kCarryFlag = 0x0001;

}  // namespace

// A function of int 10h or 21h that this PC does not serve, called by the
// two-byte int instruction that just ran.
void X86Cpu::unknown_service(const char* interrupt, uint8_t function) {
  fault(std::string("int ") + interrupt + " function " + hex_h(function, 2) + " at " +
        far_address_text(reg16(UC_X86_REG_CS), static_cast<uint16_t>(reg16(UC_X86_REG_IP) - 2)) +
        ": not a service of this PC");
}

// No interrupt frame is pushed for the guest, so the carry is changed in the live EFLAGS, not in a
// copy on the stack; the other flags keep their values.
bool X86Cpu::carry_out(bool failed) {
  uint32_t eflags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &eflags);
  eflags = failed ? (eflags | kCarryFlag) : (eflags & ~uint32_t{kCarryFlag});
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &eflags);
  return failed;
}

void X86Cpu::dos_service() {
  if (!service_allowed(dos_calls_, "DOS")) return;
  pcmodel::Dos& dos = machine_.dos;
  const uint16_t ax = reg16(UC_X86_REG_AX);
  const uint8_t function = static_cast<uint8_t>(ax >> 8);
  pcmodel::Dos::Result result{true, 0, 0};
  switch (function) {
    case dos_allocate_memory:
      result = dos.allocate(reg16(UC_X86_REG_BX));
      // AX is written on either outcome, while free and resize below leave it alone on success.
      set_reg16(UC_X86_REG_AX, result.value);
      // On failure BX tells the guest the largest size it could have had.
      if (!result.ok) set_reg16(UC_X86_REG_BX, result.largest);
      break;
    case dos_free_memory:
      result = dos.free(reg16(UC_X86_REG_ES));
      if (!result.ok) set_reg16(UC_X86_REG_AX, result.value);
      break;
    case dos_resize_memory:
      result = dos.resize(reg16(UC_X86_REG_ES), reg16(UC_X86_REG_BX));
      if (!result.ok) {
        set_reg16(UC_X86_REG_AX, result.value);
        set_reg16(UC_X86_REG_BX, result.largest);
      }
      break;
    case dos_print_string:
      dos.print(reg16(UC_X86_REG_DS), reg16(UC_X86_REG_DX));
      // DOS leaves AL holding '$' after printing; AH is kept, and returning here leaves the carry
      // flag as it was.
      set_reg16(UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | '$'));
      return;
    default:
      unknown_service("21h", function);
      return;
  }
  carry_out(!result.ok);
}

void X86Cpu::bios_service() {
  if (!service_allowed(bios_calls_, "BIOS")) return;
  pcmodel::Bios& bios = machine_.bios;
  const uint16_t ax = reg16(UC_X86_REG_AX);
  const uint8_t function = static_cast<uint8_t>(ax >> 8);
  const auto al = static_cast<uint8_t>(ax);
  switch (function) {
    case bios_get_video_mode: {
      const pcmodel::Bios::ModeAndPage mode = bios.get_mode();
      // AH is the column count and AL the mode: 80 is 50h, so mode 10h gives AX 5010h.
      set_reg16(UC_X86_REG_AX, static_cast<uint16_t>((kTextColumns << 8) | mode.mode));
      const uint16_t bx = reg16(UC_X86_REG_BX);
      // Only BH receives the page; BL stays the caller's, so page 1 turns BX 1234h into 0134h.
      set_reg16(UC_X86_REG_BX, static_cast<uint16_t>((mode.page << 8) | (bx & 0xFF)));
      break;
    }
    case bios_set_video_mode:
      bios.set_mode(al);
      break;
    case bios_select_display_page:
      bios.select_page(al);
      break;
    case bios_set_cursor_position: {
      const uint16_t dx = reg16(UC_X86_REG_DX);
      // BH is the page, DH the row and DL the column.
      bios.set_cursor(static_cast<uint8_t>(reg16(UC_X86_REG_BX) >> 8),
                      static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dx));
      break;
    }
    default:
      unknown_service("10h", function);
      break;
  }
}

}  // namespace egadrv::host
