#include "host/calling_convention.h"

#include "host/hex_text.h"
#include "host/host.h"
#include "host/kept_registers.h"

namespace egadrv::host {

Registers caller_registers(uint32_t call_number, uint16_t ss, uint16_t sp) {
  const auto n = static_cast<uint16_t>(call_number & 0xFF);
  Registers r;
  r.ax = static_cast<uint16_t>(0xA0A0 ^ n);
  r.bx = static_cast<uint16_t>(0xB0B0 ^ n);
  r.cx = static_cast<uint16_t>(0xC0C0 ^ n);
  r.dx = static_cast<uint16_t>(0xD0D0 ^ n);
  r.si = static_cast<uint16_t>(0x5151 ^ n);
  r.di = static_cast<uint16_t>(0xD1D1 ^ n);
  r.bp = static_cast<uint16_t>(0xB9B9 ^ n);
  r.ds = static_cast<uint16_t>(0x3D00 + n);
  r.es = static_cast<uint16_t>(0x3E00 + n);
  r.fs = static_cast<uint16_t>(0x3F00 + n);
  r.gs = static_cast<uint16_t>(0x4000 + n);
  r.ss = ss;
  r.sp = sp;
  // The direction flag set: the driver must clear it for itself and give
  // it back set.
  r.flags = Registers::kDirectionFlag | Registers::kInterruptFlag;
  for (uint16_t i = 0; i < 7; ++i)
    r.high[i] = static_cast<uint16_t>(0x1111 * (i + 1) ^ n);
  r.high[7] = 0;  // ESP: a real-mode caller's is zero above SP
  return r;
}

namespace {

// The word a kept register holds. EAX, EBX, ECX and EDX are the driver's to
// use (i386 C code keeps EBX for its own callers, but the entry may take it).
uint16_t kept_value(const Registers& r, KeptPart part) {
  switch (part) {
    case KeptPart::ss:
      return r.ss;
    case KeptPart::ds:
      return r.ds;
    case KeptPart::es:
      return r.es;
    case KeptPart::fs:
      return r.fs;
    case KeptPart::gs:
      return r.gs;
    case KeptPart::bp:
      return r.bp;
    case KeptPart::si:
      return r.si;
    case KeptPart::di:
      return r.di;
    case KeptPart::esi_high:
      return r.high[4];
    case KeptPart::edi_high:
      return r.high[5];
    case KeptPart::ebp_high:
      return r.high[6];
    case KeptPart::esp_high:
      return r.high[7];
    case KeptPart::sp:
      return r.sp;
    case KeptPart::direction:
      break;
  }
  return static_cast<uint16_t>(r.flags & Registers::kDirectionFlag);
}

}  // namespace

std::string call_label(std::optional<uint8_t> slot) {
  return slot ? slot_label(*slot) : "driver_init";
}

void check_convention(std::optional<uint8_t> slot, const Registers& before, const Registers& after,
                      uint16_t sp_after) {
  // Named only for a message: a call that keeps the convention builds no string.
  const auto label = [&slot] { return call_label(slot); };
  if (after.sp != sp_after) {
    if (!slot) throw HostError("driver_init left the stack unbalanced");
    throw HostError(label() + " removed " +
                    std::to_string(static_cast<int16_t>(after.sp - (before.sp))) +
                    " bytes of arguments instead of " +
                    std::to_string(static_cast<uint16_t>(sp_after - before.sp)));
  }
  for (const KeptRegister& k : kept_registers) {
    if (k.part == KeptPart::sp) continue;  // checked above, with its own message
    if (k.part == KeptPart::direction) {
      if ((before.flags ^ after.flags) & Registers::kDirectionFlag)
        throw HostError(label() + " changed the direction flag (" +
                        ((before.flags & Registers::kDirectionFlag) ? "set" : "clear") +
                        " before the call)");
      continue;
    }
    const uint16_t was = kept_value(before, k.part);
    const uint16_t is = kept_value(after, k.part);
    if (was != is)
      throw HostError(label() + " changed " + k.name + " (" + hex_text(was, 4) +
                      " before the call, " + hex_text(is, 4) + " after)");
  }
}

}  // namespace egadrv::host
