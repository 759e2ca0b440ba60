// Where an access to memory the PC does not have was made. The emulator
// stops such a call with IP still at the start of the block of code it was
// running (only a hook on every instruction would keep IP exact, and that
// costs every call a fifth of its time); the other registers hold what the
// faulting instruction found. So the instructions of the block are decoded
// from its start, and the first whose memory operand, with the registers as
// they stand, reaches the address is the one that made the access.
#include <array>

#include "host/x86_emulator.h"

namespace egadrv::host {

using namespace x86;

namespace {

constexpr int kMaxInstructions = 64;  // a block is never longer

bool is_prefix(uint8_t b) {
  return b == 0x66 || b == 0x67 || b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 ||
         b == 0x65 || b == 0xF0 || b == 0xF2 || b == 0xF3;
}

// Whether a one-byte opcode has a ModRM byte.
bool has_modrm(uint8_t op) {
  if (op < 0x40) return (op & 7) < 4;
  return op == 0x62 || op == 0x63 || op == 0x69 || op == 0x6B || (op >= 0x80 && op <= 0x8F) ||
         op == 0xC0 || op == 0xC1 || (op >= 0xC4 && op <= 0xC7) || (op >= 0xD0 && op <= 0xD3) ||
         (op >= 0xD8 && op <= 0xDF) || op == 0xF6 || op == 0xF7 || op == 0xFE || op == 0xFF;
}

bool two_byte_has_modrm(uint8_t op) {
  if (op >= 0x80 && op <= 0x8F) return false;
  if (op == 0x06 || op == 0x08 || op == 0x09 || op == 0x0B || (op >= 0x30 && op <= 0x33))
    return false;
  if (op == 0xA0 || op == 0xA1 || op == 0xA2 || op == 0xA8 || op == 0xA9 || op == 0xAA)
    return false;
  return !(op >= 0xC8 && op <= 0xCF);
}

// Immediate bytes after the ModRM part (or the opcode); `word` is 2 or 4.
unsigned immediate_bytes(uint8_t op, uint8_t reg, unsigned word) {
  if (op < 0x40) return (op & 7) == 4 ? 1 : (op & 7) == 5 ? word : 0;
  if (op == 0x68 || op == 0x69 || op == 0x81 || op == 0xA9 || op == 0xC7 || op == 0xE8 ||
      op == 0xE9 || (op >= 0xB8 && op <= 0xBF))
    return word;
  if (op == 0x6A || op == 0x6B || (op >= 0x70 && op <= 0x7F) || op == 0x80 || op == 0x82 ||
      op == 0x83 || op == 0xA8 || (op >= 0xB0 && op <= 0xB7) || op == 0xC0 || op == 0xC1 ||
      op == 0xC6 || op == 0xCD || op == 0xD4 || op == 0xD5 || (op >= 0xE0 && op <= 0xE7) ||
      op == 0xEB)
    return 1;
  if (op == 0xC2 || op == 0xCA) return 2;
  if (op == 0xC8) return 3;
  if (op == 0x9A || op == 0xEA) return word + 2;
  if (op == 0xF6 && reg < 2) return 1;
  if (op == 0xF7 && reg < 2) return word;
  return 0;
}

}  // namespace

uint16_t X86Cpu::fault_site(uint16_t cs, uint16_t ip, uint64_t address) const {
  std::array<uint32_t, 8> r{};  // EAX ECX EDX EBX ESP EBP ESI EDI, the ModRM order
  const int gprs[8] = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                       UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
  for (int i = 0; i < 8; ++i)
    uc_reg_read(uc_, gprs[i], &r[i]);
  const uint16_t ds = reg16(UC_X86_REG_DS), ss = reg16(UC_X86_REG_SS);
  const pcmodel::Memory& memory = machine_.memory;
  uint16_t at = ip;
  for (int n = 0; n < kMaxInstructions; ++n) {
    const uint16_t start = at;
    auto next = [&] { return memory.read8(cs, at++); };
    bool operand32 = false, address32 = false;
    int segment = -1;
    uint8_t op = next();
    for (int k = 0; k < 8 && is_prefix(op); ++k, op = next()) {
      if (op == 0x66) operand32 = true;
      if (op == 0x67) address32 = true;
      if (op == 0x26) segment = UC_X86_REG_ES;
      if (op == 0x2E) segment = UC_X86_REG_CS;
      if (op == 0x36) segment = UC_X86_REG_SS;
      if (op == 0x3E) segment = UC_X86_REG_DS;
      if (op == 0x64) segment = UC_X86_REG_FS;
      if (op == 0x65) segment = UC_X86_REG_GS;
    }
    const unsigned word = operand32 ? 4 : 2;
    bool modrm = false;
    unsigned immediate = 0;
    uint8_t two = 0;
    if (op == 0x0F) {
      two = next();
      modrm = two_byte_has_modrm(two);
      if (two >= 0x80 && two <= 0x8F) immediate = word;
      if (two == 0xA4 || two == 0xAC || two == 0xBA) immediate = 1;
    } else {
      modrm = has_modrm(op);
    }
    bool reaches = false;
    if (modrm) {
      const uint8_t m = next();
      const uint8_t mod = m >> 6, rm = m & 7, reg = (m >> 3) & 7;
      if (op != 0x0F) immediate = immediate_bytes(op, reg, word);
      if (mod != 3) {
        uint32_t ea = 0;
        bool stack = false;
        if (address32) {
          uint8_t base = rm;
          if (rm == 4) {
            const uint8_t sib = next();
            base = sib & 7;
            const uint8_t index = (sib >> 3) & 7;
            if (index != 4) ea += r[index] << (sib >> 6);
          }
          if (base == 5 && mod == 0) {
            ea += memory.read16(cs, at) | uint32_t{memory.read16(cs, static_cast<uint16_t>(at + 2))}
                                              << 16;
            at = static_cast<uint16_t>(at + 4);
          } else {
            ea += r[base];
            stack = base == 4 || base == 5;
          }
          if (mod == 1) ea += static_cast<uint32_t>(static_cast<int8_t>(next()));
          if (mod == 2) {
            ea += memory.read16(cs, at) | uint32_t{memory.read16(cs, static_cast<uint16_t>(at + 2))}
                                              << 16;
            at = static_cast<uint16_t>(at + 4);
          }
        } else {
          static constexpr int8_t first[8] = {3, 3, 5, 5, 6, 7, 5, 3};  // BX BX BP BP SI DI BP BX
          static constexpr int8_t second[8] = {6, 7, 6, 7, -1, -1, -1, -1};
          uint16_t e = 0;
          if (mod == 0 && rm == 6) {
            e = memory.read16(cs, at);
            at = static_cast<uint16_t>(at + 2);
          } else {
            e = static_cast<uint16_t>(r[first[rm]] + (second[rm] >= 0 ? r[second[rm]] : 0));
            stack = first[rm] == 5;
          }
          if (mod == 1) e = static_cast<uint16_t>(e + static_cast<int8_t>(next()));
          if (mod == 2) {
            e = static_cast<uint16_t>(e + memory.read16(cs, at));
            at = static_cast<uint16_t>(at + 2);
          }
          ea = e;
        }
        const uint16_t seg = segment >= 0 ? reg16(segment) : stack ? ss : ds;
        const uint64_t linear_at = (uint64_t{seg} << 4) + ea;
        reaches = address >= linear_at && address < linear_at + 8;
      }
    } else if (op >= 0xA0 && op <= 0xA3) {
      uint32_t ea = memory.read16(cs, at);
      if (address32) ea |= uint32_t{memory.read16(cs, static_cast<uint16_t>(at + 2))} << 16;
      at = static_cast<uint16_t>(at + (address32 ? 4 : 2));
      const uint64_t linear_at = (uint64_t{segment >= 0 ? reg16(segment) : ds} << 4) + ea;
      reaches = address >= linear_at && address < linear_at + 4;
    } else if (op != 0x0F) {
      immediate = immediate_bytes(op, 0, word);
    }
    if (reaches) return start;
    at = static_cast<uint16_t>(at + immediate);
  }
  return ip;
}

}  // namespace egadrv::host
