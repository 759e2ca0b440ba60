#pragma once

#include <cstdint>

namespace egadrv::host {

// What a call must give back as the host left it: SS:SP above the arguments,
// the segment registers, BP, SI and DI, the direction flag, and the high
// halves of ESI, EDI, EBP and ESP. The model host checks them in this order
// after every call; the DOS host program checks the same and records each
// in its faults word by the bit given here.
enum class KeptPart : uint8_t {
  sp,
  ss,
  ds,
  es,
  fs,
  gs,
  bp,
  si,
  di,
  direction,
  esi_high,
  edi_high,
  ebp_high,
  esp_high,
};

struct KeptRegister {
  KeptPart part;
  const char* name;    // as messages name it: "SS", "the high half of ESI"
  const char* symbol;  // the DOS host's FAULT_ name
  uint16_t fault_bit;
};

inline constexpr KeptRegister kept_registers[] = {
    {KeptPart::sp, "SP", "SP", 0x0001},
    {KeptPart::ss, "SS", "SS", 0x0002},
    {KeptPart::ds, "DS", "DS", 0x0004},
    {KeptPart::es, "ES", "ES", 0x0008},
    {KeptPart::fs, "FS", "FS", 0x0100},
    {KeptPart::gs, "GS", "GS", 0x0200},
    {KeptPart::bp, "BP", "BP", 0x0010},
    {KeptPart::si, "SI", "SI", 0x0020},
    {KeptPart::di, "DI", "DI", 0x0040},
    {KeptPart::direction, "DF", "DF", 0x0080},
    {KeptPart::esi_high, "the high half of ESI", "ESI_HIGH", 0x0400},
    {KeptPart::edi_high, "the high half of EDI", "EDI_HIGH", 0x0800},
    {KeptPart::ebp_high, "the high half of EBP", "EBP_HIGH", 0x1000},
    {KeptPart::esp_high, "the high half of ESP", "ESP_HIGH", 0x2000},
};

}  // namespace egadrv::host
