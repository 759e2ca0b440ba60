/*
 * Decodes one instruction of 16-bit code into its length, clocks, memory references and, for
 * relative jumps, its target. Decoder is a cursor over the bytes; i386_timing strips the prefixes,
 * then dispatches on the opcode, and the branches consume operands in encoding order. The helper
 * lambdas share reg, mem and components, so ModRM has to be decoded before anything that asks
 * whether the operand is memory. The final cursor position becomes the length.
 */
#include "cost_model/i386_timing.h"

namespace egadrv::bench {
namespace {

class Decoder {
 public:
  Decoder(const uint8_t* code, size_t size, size_t at) : code_(code), size_(size), at_(at) {}

  // Past the end of the code this yields 0 but still advances, so a truncated instruction keeps
  // its full length and nothing is read out of bounds.
  uint8_t byte() { return at_ + pos_ < size_ ? code_[at_ + pos_++] : (pos_++, 0); }
  uint8_t peek() const { return at_ + pos_ < size_ ? code_[at_ + pos_] : 0; }
  int16_t rel8() { return int8_t(byte()); }
  int32_t rel_word(bool wide) {
    uint32_t v = byte();
    v |= uint32_t(byte()) << 8;
    if (wide) {
      v |= uint32_t(byte()) << 16;
      v |= uint32_t(byte()) << 24;
    }
    // The 16-bit form is narrowed before widening so that the sign survives: FE FF gives -2, not
    // 65534.
    return wide ? int32_t(v) : int16_t(v);
  }
  void skip(unsigned n) { pos_ += n; }
  size_t pos() const { return pos_; }

  // ModRM and what follows it; returns whether it names memory.
  bool modrm(bool address32, uint8_t* reg, uint8_t* components) {
    // ModRM holds mod in the top two bits, reg in the middle three and rm in the low three. With
    // 16-bit addressing, 46h is mod 1, reg 0, rm 6: memory with a one-byte displacement.
    const uint8_t m = byte();
    *reg = (m >> 3) & 7;
    const uint8_t mod = m >> 6, rm = m & 7;
    ++*components;
    if (mod == 3) return false;
    unsigned disp = 0;
    if (address32) {
      // With 32-bit addressing rm 4 means a SIB byte follows. Its base field 5 under mod 0 means
      // no base register but a four-byte displacement.
      if (rm == 4) {
        const uint8_t sib = byte();
        ++*components;
        if (mod == 0 && (sib & 7) == 5) disp = 4;
      }
      if (mod == 0 && rm == 5) disp = 4;
      if (mod == 1) disp = 1;
      if (mod == 2) disp = 4;
    } else {
      // Mod 0 with rm 6 is a bare 16-bit address rather than a register form, so two bytes follow
      // even though mod asks for no displacement.
      if (mod == 0 && rm == 6) disp = 2;
      if (mod == 1) disp = 1;
      if (mod == 2) disp = 2;
    }
    // A displacement is one component whatever its width, while skip moves by its real byte count.
    if (disp) ++*components;
    skip(disp);
    return true;
  }

 private:
  const uint8_t* code_;
  size_t size_;
  size_t at_;
  size_t pos_ = 0;
};

// Register / memory clocks of the common shapes.
struct Pair {
  uint16_t reg, mem;
};

}  // namespace

I386Timing i386_timing(const uint8_t* code, size_t size, size_t at, bool* known) {
  Decoder d(code, size, at);
  I386Timing t;
  bool operand32 = false, address32 = false, ok = true;
  uint8_t prefixes = 0;
  uint8_t op = d.byte();
  // Only 66h and 67h change the decoding. Segment overrides, LOCK and the repeat prefixes just add
  // a byte and a component each.
  for (;;) {
    if (op == 0x66) {
      operand32 = true;
    } else if (op == 0x67) {
      address32 = true;
    } else if (op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0x64 || op == 0x65 ||
               op == 0xF0 || op == 0xF2 || op == 0xF3) {
    } else {
      break;
    }
    ++prefixes;
    op = d.byte();
  }
  uint8_t components = uint8_t(prefixes + 1);
  // Immediates follow the operand size, while displacements and direct addresses follow the
  // address size.
  const unsigned imm_word = operand32 ? 4 : 2;
  uint8_t reg = 0;
  bool mem = false;
  // Sets mem and reg for the rest of the decoding. It has to run before pick, before any test of
  // mem, and before imm, because the immediate comes after the ModRM bytes.
  auto rm = [&] { mem = d.modrm(address32, &reg, &components); };
  auto imm = [&](unsigned n) {
    d.skip(n);
    ++components;
  };
  auto pick = [&](Pair p) -> uint16_t { return mem ? p.mem : p.reg; };
  // Counts references that widen with the operand size. Branches that assign memory_refs directly
  // leave dword_refs at 0, so they get no second bus cycle on a 16-bit bus.
  auto refs = [&](uint8_t n) {
    t.memory_refs = n;
    if (operand32) t.dword_refs = n;
  };
  auto jump_rel = [&](int32_t rel) {
    // The displacement counts from the end of the instruction, so it must be the last thing read
    // before this. EB FE at 100h has pos 2 and rel -2, giving 100h, a jump to itself. The cast
    // wraps the target within the 64 KiB segment.
    t.target = uint16_t(at + d.pos() + uint32_t(rel));
    t.transfer = true;
  };

  // Bits 3 to 5 select the operation and the low three bits the operand form: 3Bh is cmp (7) in
  // the form reg, rm (3).
  if (op < 0x40 && (op & 7) < 6) {  // ALU: add or adc sbb and sub xor cmp
    const bool cmp = (op >> 3) == 7;
    switch (op & 7) {
      case 0:
      case 1:  // rm, reg
        rm();
        t.clocks = pick({2, uint16_t(cmp ? 5 : 7)});
        // cmp only reads its operand; the others are charged a read and a write back.
        if (mem) refs(cmp ? 1 : 2);
        break;
      case 2:
      case 3:  // reg, rm
        rm();
        t.clocks = pick({2, 6});
        if (mem) refs(1);
        break;
      case 4:
        imm(1);
        t.clocks = 2;
        break;
      default:
        imm(imm_word);
        t.clocks = 2;
        break;
    }
  } else if (op < 0x40) {
    // What remains below 40h is segment register pushes and pops, the 0Fh escape and the decimal
    // adjustments; the segment overrides in this range were consumed as prefixes.
    switch (op) {
      case 0x06:
      case 0x0E:
      case 0x16:
      case 0x1E:
        t.clocks = 2;
        refs(1);
        break;
      case 0x07:
      case 0x17:
      case 0x1F:
        t.clocks = 7;
        t.memory_refs = 1;
        break;
      case 0x0F: {
        const uint8_t op2 = d.byte();
        ++components;
        if (op2 >= 0x80 && op2 <= 0x8F) {
          jump_rel(d.rel_word(operand32));
          ++components;
          t.conditional = true;
          t.clocks = 3;
          t.clocks_taken = 7;
        } else if (op2 >= 0x90 && op2 <= 0x9F) {
          rm();
          t.clocks = pick({4, 5});
          if (mem) t.memory_refs = 1;
        } else if (op2 == 0xA0 || op2 == 0xA8) {
          t.clocks = 2;
          t.memory_refs = 1;
        } else if (op2 == 0xA1 || op2 == 0xA9) {
          t.clocks = 7;
          t.memory_refs = 1;
        } else if (op2 == 0xA4 || op2 == 0xAC || op2 == 0xA5 || op2 == 0xAD) {
          rm();
          // Only A4h and AC carry a count byte; the other two shift by CL.
          if (op2 == 0xA4 || op2 == 0xAC) imm(1);
          t.clocks = pick({3, 7});
          if (mem) refs(2);
        } else if (op2 == 0xAF) {
          rm();
          t.clocks = pick({uint16_t(operand32 ? 24 : 16), uint16_t(operand32 ? 27 : 19)});
          if (mem) refs(1);
        } else if (op2 == 0xB6 || op2 == 0xB7 || op2 == 0xBE || op2 == 0xBF) {
          rm();
          t.clocks = pick({3, 6});
          // The source is a byte or a word even under 66h, so it never counts as a doubleword.
          if (mem) t.memory_refs = 1;
        } else if (op2 == 0xA3 || op2 == 0xAB || op2 == 0xB3 || op2 == 0xBB || op2 == 0xBA) {
          rm();
          if (op2 == 0xBA) imm(1);
          // A plain bit test does not write back. Under BAh the reg field names the operation, and
          // 4 is the test.
          const bool test = op2 == 0xA3 || (op2 == 0xBA && reg == 4);
          t.clocks = pick({uint16_t(test ? 3 : 6), uint16_t(test ? 6 : 8)});
          if (mem) refs(test ? 1 : 2);
        } else if (op2 == 0xBC || op2 == 0xBD) {
          rm();
          t.clocks = pick({20, 23});
          if (mem) refs(1);
        } else if (op2 == 0xB2 || op2 == 0xB4 || op2 == 0xB5) {
          rm();
          t.clocks = 7;
          t.memory_refs = 2;
        } else {
          // The clocks stay at the default 2, and the length covers only the bytes consumed so
          // far.
          ok = false;
        }
        break;
      }
      default:  // daa das aaa aas
        t.clocks = 4;
        break;
    }
  } else if (op < 0x50) {  // inc, dec reg
    t.clocks = 2;
  } else if (op < 0x58) {  // push reg
    t.clocks = 2;
    refs(1);
  } else if (op < 0x60) {  // pop reg
    t.clocks = 4;
    refs(1);
  } else if (op >= 0x70 && op <= 0x7F) {
    jump_rel(d.rel8());
    ++components;
    t.conditional = true;
    t.clocks = 3;
    t.clocks_taken = 7;
  } else if (op >= 0x80 && op <= 0x83) {
    rm();
    // Only 81h has a full-width immediate; the other three opcodes carry one byte.
    imm(op == 0x81 ? imm_word : 1);
    const bool cmp = reg == 7;
    t.clocks = pick({2, uint16_t(cmp ? 5 : 7)});
    if (mem) refs(cmp ? 1 : 2);
  } else if (op >= 0x90 && op <= 0x97) {
    t.clocks = 3;
  } else if (op >= 0xB0 && op <= 0xB7) {
    imm(1);
    t.clocks = 2;
  } else if (op >= 0xB8 && op <= 0xBF) {
    imm(imm_word);
    t.clocks = 2;
  } else if (op >= 0xD8 && op <= 0xDF) {
    // Coprocessor escapes have their ModRM decoded so that the length is right, but are reported
    // as unknown.
    rm();
    ok = false;
  } else {
    switch (op) {
      case 0x60:
        t.clocks = 18;
        refs(8);
        break;
      case 0x61:
        t.clocks = 24;
        refs(8);
        break;
      case 0x68:
        imm(imm_word);
        t.clocks = 2;
        refs(1);
        break;
      case 0x6A:
        imm(1);
        t.clocks = 2;
        refs(1);
        break;
      case 0x69:
      case 0x6B:
        rm();
        imm(op == 0x69 ? imm_word : 1);
        t.clocks = pick({uint16_t(operand32 ? 24 : 16), uint16_t(operand32 ? 27 : 19)});
        if (mem) refs(1);
        break;
      case 0x84:
      case 0x85:
        rm();
        t.clocks = pick({2, 5});
        if (mem) refs(1);
        break;
      case 0x86:
      case 0x87:
        rm();
        t.clocks = pick({3, 5});
        if (mem) refs(2);
        break;
      case 0x88:
      case 0x89:
        rm();
        t.clocks = 2;
        if (mem) refs(1);
        break;
      case 0x8A:
      case 0x8B:
        rm();
        t.clocks = pick({2, 4});
        if (mem) refs(1);
        break;
      case 0x8C:
        rm();
        t.clocks = 2;
        if (mem) t.memory_refs = 1;
        break;
      case 0x8D:
        rm();
        t.clocks = 2;
        // Only the address is computed, so a memory form makes no data reference.
        break;
      case 0x8E:
        rm();
        t.clocks = pick({2, 5});
        if (mem) t.memory_refs = 1;
        break;
      case 0x8F:
        rm();
        t.clocks = 5;
        refs(2);
        break;
      case 0x98:
        t.clocks = 3;
        break;
      case 0x99:
        t.clocks = 2;
        break;
      case 0x9A:
        // Offset and selector count as one component. No target is set, because it may lie in
        // another segment.
        imm(operand32 ? 6 : 4);
        t.clocks = 17;
        t.transfer = true;
        t.memory_refs = 2;
        break;
      case 0x9C:
        t.clocks = 4;
        refs(1);
        break;
      case 0x9D:
        t.clocks = 5;
        refs(1);
        break;
      case 0x9E:
        t.clocks = 3;
        break;
      case 0x9F:
        t.clocks = 2;
        break;
      case 0xA0:
      case 0xA1:
        imm(address32 ? 4 : 2);
        t.clocks = 4;
        refs(1);
        break;
      case 0xA2:
      case 0xA3:
        imm(address32 ? 4 : 2);
        t.clocks = 2;
        refs(1);
        break;
      case 0xA8:
        imm(1);
        t.clocks = 2;
        break;
      case 0xA9:
        imm(imm_word);
        t.clocks = 2;
        break;
      case 0xC0:
      case 0xC1:
      case 0xD0:
      case 0xD1:
      case 0xD2:
      case 0xD3:
        rm();
        if (op == 0xC0 || op == 0xC1) imm(1);
        // Rotates through carry are slower: 9 clocks on a register against 3 for the other shifts
        // and rotates.
        if (reg == 2 || reg == 3)
          t.clocks = pick({9, 10});
        else
          t.clocks = pick({3, 7});
        if (mem) refs(2);
        break;
      case 0xC2:
        imm(2);
        t.clocks = 10;
        t.transfer = true;
        refs(1);
        break;
      case 0xC3:
        t.clocks = 10;
        t.transfer = true;
        refs(1);
        break;
      case 0xC4:
      case 0xC5:
        rm();
        t.clocks = 7;
        t.memory_refs = 2;
        break;
      case 0xC6:
        rm();
        imm(1);
        t.clocks = 2;
        if (mem) t.memory_refs = 1;
        break;
      case 0xC7:
        rm();
        imm(imm_word);
        t.clocks = 2;
        if (mem) refs(1);
        break;
      case 0xC8:
        // Two separate immediates, the frame size and the nesting level, so two components.
        imm(2);
        imm(1);
        t.clocks = 10;
        refs(1);
        break;
      case 0xC9:
        t.clocks = 4;
        refs(1);
        break;
      case 0xCA:
        imm(2);
        t.clocks = 18;
        t.transfer = true;
        t.memory_refs = 2;
        break;
      case 0xCB:
        t.clocks = 18;
        t.transfer = true;
        t.memory_refs = 2;
        break;
      case 0xCD:
        imm(1);
        t.clocks = 37;
        t.transfer = true;
        // Three pushes (flags, CS and IP) and two words read from the vector.
        t.memory_refs = 5;
        break;
      case 0xCF:
        t.clocks = 22;
        t.transfer = true;
        t.memory_refs = 3;
        break;
      case 0xD7:
        t.clocks = 5;
        t.memory_refs = 1;
        break;
      case 0xE0:
      case 0xE1:
      case 0xE2:
        jump_rel(d.rel8());
        ++components;
        t.conditional = true;
        t.clocks = 11;
        // Both outcomes cost the same here, so a taken loop differs only by the "+m" the cost
        // model adds.
        t.clocks_taken = 11;
        break;
      case 0xE3:
        jump_rel(d.rel8());
        ++components;
        t.conditional = true;
        t.clocks = 5;
        t.clocks_taken = 9;
        break;
      case 0xE4:
      case 0xE5:
        imm(1);
        t.clocks = 12;
        break;
      case 0xE6:
      case 0xE7:
        imm(1);
        t.clocks = 10;
        break;
      case 0xE8:
        jump_rel(d.rel_word(operand32));
        ++components;
        t.clocks = 7;
        // The one reference is the return address being pushed; the jumps below make none.
        refs(1);
        break;
      case 0xE9:
        jump_rel(d.rel_word(operand32));
        ++components;
        t.clocks = 7;
        break;
      case 0xEA:
        imm(operand32 ? 6 : 4);
        t.clocks = 12;
        t.transfer = true;
        break;
      case 0xEB:
        jump_rel(d.rel8());
        ++components;
        t.clocks = 7;
        break;
      case 0xEC:
      case 0xED:
        t.clocks = 13;
        break;
      case 0xEE:
      case 0xEF:
        t.clocks = 11;
        break;
      case 0xF4:
        t.clocks = 5;
        break;
      case 0xF5:
      case 0xF8:
      case 0xF9:
      case 0xFC:
      case 0xFD:
        t.clocks = 2;
        break;
      case 0xFA:
      case 0xFB:
        t.clocks = 3;
        break;
      case 0xF6:
      case 0xF7: {
        // The reg field selects the operation, and only the test forms carry an immediate, so it
        // has to be known before the length can be.
        rm();
        const bool wide = op == 0xF7;
        switch (reg) {
          case 0:
          case 1:  // test rm, imm
            imm(wide ? imm_word : 1);
            t.clocks = pick({2, 5});
            if (mem) refs(1);
            break;
          case 2:
          case 3:  // not, neg
            t.clocks = pick({2, 6});
            if (mem) refs(2);
            break;
          case 4:
          case 5: {  // mul, imul: the middle of 9-14, 9-22, 9-38 (+3 from memory)
            // The width picks the figure: 12 for a byte, 16 for a word, 24 for a doubleword. A
            // doubleword multiply from memory therefore costs 27.
            const uint16_t c = !wide ? 12 : operand32 ? 24 : 16;
            t.clocks = pick({c, uint16_t(c + 3)});
            if (mem) refs(1);
            break;
          }
          case 6: {  // div
            const uint16_t c = !wide ? 14 : operand32 ? 38 : 22;
            t.clocks = pick({c, uint16_t(c + 3)});
            if (mem) refs(1);
            break;
          }
          default: {  // idiv
            const uint16_t c = !wide ? 19 : operand32 ? 43 : 27;
            t.clocks = pick({c, uint16_t(c + 3)});
            if (mem) refs(1);
            break;
          }
        }
        break;
      }
      case 0xFE:
      case 0xFF:
        rm();
        switch (reg) {
          case 0:
          case 1:  // inc, dec
            t.clocks = pick({2, 6});
            if (mem) refs(2);
            break;
          case 2:  // call near indirect
            t.clocks = pick({7, 10});
            t.transfer = true;
            // The return address is pushed in both forms; the memory form also reads the target.
            refs(uint8_t(mem ? 2 : 1));
            break;
          case 3:  // call far indirect
            t.clocks = 22;
            t.transfer = true;
            // Two words of the far pointer are read, then CS and IP are pushed.
            t.memory_refs = 4;
            break;
          case 4:  // jmp near indirect
            t.clocks = pick({7, 10});
            t.transfer = true;
            if (mem) refs(1);
            break;
          case 5:  // jmp far indirect
            t.clocks = 17;
            t.transfer = true;
            t.memory_refs = 2;
            break;
          case 6:  // push rm
            t.clocks = 5;
            refs(2);
            break;
          default:
            ok = false;
            break;
        }
        break;
      default:
        ok = false;
        break;
    }
  }
  // For an unknown opcode this covers the prefixes and whatever was decoded, so operand bytes not
  // decoded are left out.
  t.length = uint8_t(d.pos());
  t.components = components;
  if (known) *known = ok;
  return t;
}

}  // namespace egadrv::bench
