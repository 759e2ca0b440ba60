#include "host/x86_cpu.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace egadrv::host {
namespace {

constexpr uint32_t kVideoBase = 0xA0000;
constexpr uint32_t kVideoSize = 0x10000;
constexpr uint32_t kRomBase = 0xB0000;
// Above 1 MiB the first 64 KiB appear again (FFFF:0010 is 0000:0000), as
// on a PC with the A20 line off and as pcmodel::Memory wraps.
constexpr uint32_t kHighMemoryBase = 0x100000;
constexpr uint32_t kHighMemorySize = 0x10000;
constexpr uint8_t kHlt = 0xF4;
constexpr uint8_t kPushf = 0x9C;
constexpr uint8_t kIntOpcode = 0xCD;
constexpr uint8_t kBiosVideo = 0x10;
constexpr uint8_t kDos = 0x21;
constexpr uint8_t kTextColumns = 80;
constexpr uint16_t kCarryFlag = 0x0001;

constexpr int kWordRegisters[8] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                                   UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP};

uint32_t linear(uint16_t segment, uint16_t offset) {
  return pcmodel::Memory::linear(segment, offset);
}

// The offset within `segment` of a linear address: what IP holds there.
uint16_t offset_in(uint16_t segment, uint64_t address) {
  return static_cast<uint16_t>(address - (uint32_t{segment} << 4));
}

std::string where(uint16_t cs, uint16_t ip) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x:%04x", cs, ip);
  return text;
}

std::string hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02xh", value & 0xFF);
  return text;
}

const char* exception_name(uint32_t vector) {
  switch (vector) {
    case 0:
      return "divide error";
    case 1:
      return "debug exception";
    case 3:
      return "breakpoint";
    case 4:
      return "overflow";
    case 5:
      return "bound range exceeded";
    case 6:
      return "invalid opcode";
    case 7:
      return "no coprocessor";
    case 8:
      return "double fault";
    case 12:
      return "stack fault";
    case 13:
      return "general protection fault";
    default:
      return "CPU exception";
  }
}

void check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw CpuFault(std::string(what) + ": " + uc_strerror(err));
}

}  // namespace

// The emulator's callbacks, with the CPU behind their user data. Each runs
// its work through guarded(): an exception must not unwind through the
// emulator's own frames, so whatever a callback throws (a fault of this
// CPU, an error of the machine behind it, memory refused) stops the
// emulation and far_call rethrows it once the emulator has returned. After
// the first, callbacks do nothing more: the instruction that was running
// may still make accesses before the emulator stops.
struct X86Cpu::Hooks {
  template <class Body>
  static void guarded(void* user, Body&& body) {
    auto* cpu = static_cast<X86Cpu*>(user);
    if (cpu->pending_) return;
    try {
      body(*cpu);
    } catch (...) {
      cpu->stop(std::current_exception());
    }
  }

  static uint64_t video_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
    uint64_t value = 0;
    guarded(user, [&](X86Cpu& cpu) {
      for (unsigned i = 0; i < size; ++i)
        value |= uint64_t{cpu.machine_.adapter.read(static_cast<uint16_t>(offset + i))} << (8 * i);
      cpu.video_accesses_ += size;
      cpu.check_trace();
    });
    return value;
  }

  static void video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
    guarded(user, [&](X86Cpu& cpu) {
      for (unsigned i = 0; i < size; ++i)
        cpu.machine_.adapter.write(static_cast<uint16_t>(offset + i),
                                   static_cast<uint8_t>(value >> (8 * i)));
      cpu.video_accesses_ += size;
      cpu.check_trace();
    });
  }

  static void port_out(uc_engine*, uint32_t port, int size, uint32_t value, void* user) {
    guarded(user, [&](X86Cpu& cpu) {
      // A word or doubleword OUT writes its bytes to consecutive ports.
      for (int i = 0; i < size; ++i)
        cpu.machine_.adapter.out(static_cast<uint16_t>(port + i),
                                 static_cast<uint8_t>(value >> (8 * i)));
      cpu.check_trace();
    });
  }

  static uint32_t port_in(uc_engine*, uint32_t, int, void*) { return 0xFFFFFFFF; }

  static void interrupt(uc_engine*, uint32_t vector, void* user) {
    guarded(user, [&](X86Cpu& cpu) {
      // For `int n` the emulator reports the address after the instruction;
      // for an exception, the faulting instruction. The bytes before the
      // reported address tell the two apart.
      const uint16_t cs = cpu.reg16(UC_X86_REG_CS);
      const uint16_t ip = cpu.reg16(UC_X86_REG_IP);
      const pcmodel::Memory& memory = cpu.machine_.memory;
      const auto int_ip = static_cast<uint16_t>(ip - 2);
      const bool int_instruction = memory.read8(cs, int_ip) == kIntOpcode &&
                                   memory.read8(cs, static_cast<uint16_t>(ip - 1)) == vector;
      if (int_instruction && vector == kDos) {
        cpu.dos_service();
      } else if (int_instruction && vector == kBiosVideo) {
        cpu.bios_service();
      } else if (int_instruction) {
        cpu.fault("int " + hex2(vector) + " at " + where(cs, int_ip) +
                  ": not a service of this PC");
      } else {
        cpu.fault(std::string(exception_name(vector)) + " (exception " + std::to_string(vector) +
                  ") at " + where(cs, ip));
      }
    });
  }

  // Installed on the addresses outside the image. The address is linear;
  // CS already holds the segment jumped to.
  static void outside_image(uc_engine*, uint64_t address, uint32_t, void* user) {
    guarded(user, [&](X86Cpu& cpu) {
      const uint16_t cs = cpu.reg16(UC_X86_REG_CS);
      cpu.fault("jumped outside the image, to " + where(cs, offset_in(cs, address)));
    });
  }

  // Installed on the image's code while an older processor's flags are
  // emulated: the word each PUSHF leaves is changed before the next
  // instruction runs.
  static void older_flags(uc_engine*, uint64_t address, uint32_t, void* user) {
    guarded(user, [&](X86Cpu& cpu) {
      pcmodel::Memory& memory = cpu.machine_.memory;
      if (cpu.pushf_ran_) {
        const uint16_t ss = cpu.reg16(UC_X86_REG_SS), sp = cpu.reg16(UC_X86_REG_SP);
        uint16_t flags = memory.read16(ss, sp);
        // An 8086 or 80186 reads bits 12-15 as set; an 80286 in real mode
        // reads bits 12-14 (IOPL, NT) as clear.
        flags = cpu.flags_of_ == FlagsOf::i8086 ? static_cast<uint16_t>(flags | 0xF000)
                                                : static_cast<uint16_t>(flags & 0x0FFF);
        memory.write16(ss, sp, flags);
      }
      cpu.pushf_ran_ = memory.data()[address & (pcmodel::Memory::kSize - 1)] == kPushf;
    });
  }

  static void count(uc_engine*, uint64_t, uint32_t, void* user) {
    ++static_cast<X86Cpu*>(user)->instructions_;
  }
};

X86Cpu::X86Cpu(pcmodel::Machine& machine, X86CodeRegion image) : machine_(machine), image_(image) {
  check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "cannot start the x86 emulator");
  try {
    map_memory();
    install_hooks();
  } catch (...) {
    uc_close(uc_);
    throw;
  }
}

X86Cpu::~X86Cpu() {
  uc_close(uc_);
}

void X86Cpu::map_memory() {
  uint8_t* bytes = machine_.memory.data();
  check(uc_mem_map_ptr(uc_, 0, kVideoBase, UC_PROT_ALL, bytes), "mapping memory");
  check(uc_mmio_map(uc_, kVideoBase, kVideoSize, Hooks::video_read, this, Hooks::video_write, this),
        "mapping video memory");
  check(uc_mem_map_ptr(uc_, kRomBase, pcmodel::Memory::kSize - kRomBase, UC_PROT_ALL,
                       bytes + kRomBase),
        "mapping memory");
  check(uc_mem_map_ptr(uc_, kHighMemoryBase, kHighMemorySize, UC_PROT_ALL, bytes),
        "mapping memory");
}

void X86Cpu::install_hooks() {
  uc_hook hook;
  check(
      uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(Hooks::interrupt), this, 1, 0),
      "hooking interrupts");
  check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Hooks::port_out), this, 1, 0,
                    UC_X86_INS_OUT),
        "hooking OUT");
  check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Hooks::port_in), this, 1, 0,
                    UC_X86_INS_IN),
        "hooking IN");
  // Code hooks only on the addresses outside the image: the image's own
  // code runs without them. The return address lies outside too, but the
  // emulator stops there before any hook sees it.
  const uint32_t begin = linear(image_.segment, 0);
  const uint64_t end = uint64_t{begin} + image_.bytes;
  check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::outside_image), this,
                    0, begin - 1),
        "hooking code");
  check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::outside_image), this,
                    end, ~uint64_t{0}),
        "hooking code");
}

void X86Cpu::set_instruction_counting(bool on) {
  if (on == instruction_counting()) return;
  if (on) {
    uc_hook hook;
    check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::count), this, 1, 0),
          "hooking code");
    count_hook_ = hook;
  } else {
    uc_hook_del(uc_, count_hook_);
    count_hook_ = 0;
  }
}

void X86Cpu::set_private_stack(uint16_t bottom, uint16_t top) {
  stack_bottom_ = bottom;
  stack_top_ = top;
}

std::span<const uint8_t> X86Cpu::private_stack() const {
  if (stack_top_ <= stack_bottom_) return {};
  return std::span<const uint8_t>(machine_.memory.bytes())
      .subspan(linear(image_.segment, stack_bottom_), stack_top_ - stack_bottom_);
}

void X86Cpu::stop(std::exception_ptr error) {
  if (!pending_) pending_ = std::move(error);
  uc_emu_stop(uc_);
}

void X86Cpu::fault(std::string message) {
  stop(std::make_exception_ptr(CpuFault(std::move(message))));
}

void X86Cpu::emulate_flags_of(FlagsOf processor) {
  flags_of_ = processor;
  if (processor == FlagsOf::i386 || older_flags_hook_ != 0) return;
  const uint32_t begin = linear(image_.segment, 0);
  uc_hook hook;
  check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::older_flags), this,
                    begin, uint64_t{begin} + image_.bytes - 1),
        "hooking code");
  older_flags_hook_ = hook;
  uc_ctl_remove_cache(uc_, begin, uint64_t{begin} + image_.bytes);
}

namespace {

std::string bytes_text(size_t bytes) {
  if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string logs_full_message(size_t limit) {
  return "the run's records (trace, DOS and BIOS calls, printed text) passed their bound of " +
         bytes_text(limit);
}

void X86Cpu::check_trace() const {
  if (machine_.trace.enabled() && machine_.logs_full())
    throw CpuFault(logs_full_message(machine_.log_limit));
}

// Counts a DOS or BIOS service of this call, and refuses one past the bound
// or one that would find the run's records full.
bool X86Cpu::service_allowed(uint32_t& calls, const char* what) {
  const uint16_t at = static_cast<uint16_t>(reg16(UC_X86_REG_IP) - 2);
  if (++calls > kServiceLimit) {
    fault("more than " + std::to_string(kServiceLimit) + " " + what +
          " calls in one call (int at " + where(reg16(UC_X86_REG_CS), at) + ")");
    return false;
  }
  if (machine_.logs_full()) {
    fault(logs_full_message(machine_.log_limit));
    return false;
  }
  return true;
}

// A function of int 10h or 21h that this PC does not serve, called by the
// two-byte int instruction that just ran.
void X86Cpu::unknown_service(const char* interrupt, uint8_t function) {
  fault(std::string("int ") + interrupt + " function " + hex2(function) + " at " +
        where(reg16(UC_X86_REG_CS), static_cast<uint16_t>(reg16(UC_X86_REG_IP) - 2)) +
        ": not a service of this PC");
}

uint16_t X86Cpu::reg16(int reg) const {
  uint32_t value = 0;
  uc_reg_read(uc_, reg, &value);
  return static_cast<uint16_t>(value);
}

void X86Cpu::set_reg16(int reg, uint16_t value) {
  uc_reg_write(uc_, reg, &value);
}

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
    case 0x48:
      result = dos.allocate(reg16(UC_X86_REG_BX));
      set_reg16(UC_X86_REG_AX, result.value);
      if (!result.ok) set_reg16(UC_X86_REG_BX, result.largest);
      break;
    case 0x49:
      result = dos.free(reg16(UC_X86_REG_ES));
      if (!result.ok) set_reg16(UC_X86_REG_AX, result.value);
      break;
    case 0x4A:
      result = dos.resize(reg16(UC_X86_REG_ES), reg16(UC_X86_REG_BX));
      if (!result.ok) {
        set_reg16(UC_X86_REG_AX, result.value);
        set_reg16(UC_X86_REG_BX, result.largest);
      }
      break;
    case 0x09:
      dos.print(reg16(UC_X86_REG_DS), reg16(UC_X86_REG_DX));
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
    case 0x0F: {
      const pcmodel::Bios::ModeAndPage mode = bios.get_mode();
      set_reg16(UC_X86_REG_AX, static_cast<uint16_t>((kTextColumns << 8) | mode.mode));
      const uint16_t bx = reg16(UC_X86_REG_BX);
      set_reg16(UC_X86_REG_BX, static_cast<uint16_t>((mode.page << 8) | (bx & 0xFF)));
      break;
    }
    case 0x00:
      bios.set_mode(al);
      break;
    case 0x05:
      bios.select_page(al);
      break;
    case 0x02: {
      const uint16_t dx = reg16(UC_X86_REG_DX);
      bios.set_cursor(static_cast<uint8_t>(reg16(UC_X86_REG_BX) >> 8),
                      static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dx));
      break;
    }
    default:
      unknown_service("10h", function);
      break;
  }
}

// EIP once the emulator has returned holds the offset in CS when the code
// returned, halted or faulted in a callback; when the emulator stopped the
// code on its own (the instruction bound reached, memory the PC does not
// have), it holds the linear address of the instruction it stopped at. A
// value that lies inside CS's 64 KiB as a linear address is taken as one:
// the host loads images above the first 64 KiB (CS >= 1000h), where no
// offset can be read so.
uint16_t X86Cpu::stop_offset(uint16_t cs) const {
  uint32_t eip = 0;
  uc_reg_read(uc_, UC_X86_REG_EIP, &eip);
  const uint32_t base = uint32_t{cs} << 4;
  if (eip >= base && eip - base <= 0xFFFF) return static_cast<uint16_t>(eip - base);
  return static_cast<uint16_t>(eip);
}

// The emulator ends a call at a HLT, with IP past it.
bool X86Cpu::halted_at(uint16_t cs, uint16_t ip) const {
  return machine_.memory.read8(cs, static_cast<uint16_t>(ip - 1)) == kHlt;
}

void X86Cpu::flush_if_code_changed() {
  const uint8_t* now = machine_.memory.data() + linear(image_.segment, 0);
  if (code_seen_.size() != image_.bytes) {
    code_seen_.assign(now, now + image_.bytes);
    return;
  }
  if (std::memcmp(code_seen_.data(), now, image_.bytes) == 0) return;
  // The emulator notices the guest's own writes to code, not the host's
  // (which go straight to the bytes): drop its translations of every run of
  // bytes the host changed since the last call ended.
  const uint64_t base = linear(image_.segment, 0);
  for (uint32_t i = 0; i < image_.bytes;) {
    if (now[i] == code_seen_[i]) {
      ++i;
      continue;
    }
    uint32_t end = i;
    while (end < image_.bytes && now[end] != code_seen_[end])
      code_seen_[end] = now[end], ++end;
    uc_ctl_remove_cache(uc_, base + i, base + end);
    i = end;
  }
}

void X86Cpu::remember_code() {
  const uint8_t* now = machine_.memory.data() + linear(image_.segment, 0);
  std::memcpy(code_seen_.data(), now, image_.bytes);
}

void X86Cpu::far_call(uint16_t cs, uint16_t ip, Registers& regs) {
  pcmodel::Memory& memory = machine_.memory;
  memory.write8(kReturnSegment, kReturnOffset, kHlt);
  flush_if_code_changed();

  regs.sp = static_cast<uint16_t>(regs.sp - 4);
  memory.write16(regs.ss, regs.sp, kReturnOffset);
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + 2), kReturnSegment);

  const uint16_t low[8] = {regs.ax, regs.bx, regs.cx, regs.dx, regs.si, regs.di, regs.bp, regs.sp};
  for (int i = 0; i < 8; ++i) {
    const uint32_t value = (uint32_t{regs.high[i]} << 16) | low[i];
    uc_reg_write(uc_, kWordRegisters[i], &value);
  }
  set_reg16(UC_X86_REG_DS, regs.ds);
  set_reg16(UC_X86_REG_ES, regs.es);
  set_reg16(UC_X86_REG_SS, regs.ss);
  set_reg16(UC_X86_REG_FS, regs.fs);
  set_reg16(UC_X86_REG_GS, regs.gs);
  set_reg16(UC_X86_REG_CS, cs);
  const uint32_t eflags = uint32_t{regs.flags} | 0x0002;  // bit 1 always reads as set
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &eflags);

  pending_ = nullptr;
  pushf_ran_ = false;
  dos_calls_ = bios_calls_ = 0;
  const uint64_t counted_before = instructions_;
  // In 16-bit mode Unicorn takes linear addresses, and stops before
  // executing the instruction at the return address.
  const uc_err err = uc_emu_start(uc_, linear(cs, ip), linear(kReturnSegment, kReturnOffset), 0,
                                  instruction_limit_);
  last_call_instructions_ = instructions_ - counted_before;
  remember_code();
  if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));

  // Where the code stopped. When the emulator stops on its own (the
  // instruction count reached, an access to memory the PC does not have),
  // EIP holds the linear address of the instruction it stopped at, not the
  // offset in CS.
  const uint16_t end_cs = reg16(UC_X86_REG_CS);
  const uint16_t end_ip = stop_offset(end_cs);
  if (err != UC_ERR_OK) {
    const char* what = err == UC_ERR_INSN_INVALID     ? "invalid opcode (exception 6)"
                       : err == UC_ERR_FETCH_UNMAPPED ? "jumped outside memory"
                       : err == UC_ERR_READ_UNMAPPED  ? "read memory the PC does not have"
                       : err == UC_ERR_WRITE_UNMAPPED ? "wrote memory the PC does not have"
                                                      : uc_strerror(err);
    throw CpuFault(std::string(what) + " at " + where(end_cs, end_ip));
  }
  if (end_cs != kReturnSegment || end_ip != kReturnOffset) {
    if (halted_at(end_cs, end_ip))
      throw CpuFault("HLT at " + where(end_cs, static_cast<uint16_t>(end_ip - 1)) +
                     ": the code halted instead of returning");
    throw CpuFault("code called at " + where(cs, ip) + " did not return within " +
                   std::to_string(instruction_limit_) + " instructions (stopped at " +
                   where(end_cs, end_ip) + ")");
  }

  uint16_t* out[8] = {&regs.ax, &regs.bx, &regs.cx, &regs.dx,
                      &regs.si, &regs.di, &regs.bp, &regs.sp};
  for (int i = 0; i < 8; ++i) {
    uint32_t value = 0;
    uc_reg_read(uc_, kWordRegisters[i], &value);
    *out[i] = static_cast<uint16_t>(value);
    regs.high[i] = static_cast<uint16_t>(value >> 16);
  }
  regs.ds = reg16(UC_X86_REG_DS);
  regs.es = reg16(UC_X86_REG_ES);
  regs.ss = reg16(UC_X86_REG_SS);
  regs.fs = reg16(UC_X86_REG_FS);
  regs.gs = reg16(UC_X86_REG_GS);
  regs.flags = reg16(UC_X86_REG_EFLAGS);
}

}  // namespace egadrv::host
