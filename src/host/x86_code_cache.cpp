#include <cstring>

#include "host/x86_emulator.h"

namespace egadrv::host {

using namespace x86;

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

}  // namespace egadrv::host
