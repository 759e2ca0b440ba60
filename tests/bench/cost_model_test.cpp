// The cost model's decoder reads the genuine image's instructions at their
// true lengths with the table's clocks, and knows every instruction the
// workloads execute, so that no estimate silently falls back to a guess.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "cost_model/cost_model.h"
#include "cost_model/i386_timing.h"
#include "workloads/workload_catalogue.h"

namespace egadrv::bench {
namespace {

// Every row is decoded on its own at offset 0. Prefix bytes count towards the length: 66, B8 and a
// four-byte immediate make 6. memory_refs counts accesses, not operands, so an add into memory has
// 2 (read and write back) and a cmp against memory has 1.
TEST(I386Timing, DecodesLengthsAndClocksOfTheForms) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint8_t length;
    uint16_t clocks;
    uint8_t memory_refs;
  };
  const Case cases[] = {
      {"mov ax, bx", {0x89, 0xD8}, 2, 2, 0},
      {"mov ax, [bp+4]", {0x8B, 0x46, 0x04}, 3, 4, 1},
      {"add [bx+si+1234h], ax", {0x01, 0x80, 0x34, 0x12}, 4, 7, 2},
      {"cmp word [bx], 5", {0x83, 0x3F, 0x05}, 3, 5, 1},
      {"mov eax, 12345678h", {0x66, 0xB8, 0x78, 0x56, 0x34, 0x12}, 6, 2, 0},
      {"mov eax, [ebx+ecx*4+8]", {0x67, 0x66, 0x8B, 0x44, 0x8B, 0x08}, 6, 4, 1},
      {"es: mov [di], al", {0x26, 0x88, 0x05}, 3, 2, 1},
      {"movzx ax, byte [si]", {0x0F, 0xB6, 0x04}, 3, 6, 1},
      {"imul ax, cx, 80", {0x6B, 0xC1, 0x50}, 3, 16, 0},
      {"div cx", {0xF7, 0xF1}, 2, 22, 0},
      {"out dx, al", {0xEE}, 1, 11, 0},
      {"shl ax, 3", {0xC1, 0xE0, 0x03}, 3, 3, 0},
      {"mov word [1234h], 7", {0xC7, 0x06, 0x34, 0x12, 0x07, 0x00}, 6, 2, 1},
      {"retf 6", {0xCA, 0x06, 0x00}, 3, 18, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts false, so a decoder that never reports back fails the row.
    bool known = false;
    const I386Timing t = i386_timing(c.bytes.data(), c.bytes.size(), 0, &known);
    EXPECT_TRUE(known);
    EXPECT_EQ(t.length, c.length);
    EXPECT_EQ(t.clocks, c.clocks);
    EXPECT_EQ(t.memory_refs, c.memory_refs);
  }
}

TEST(I386Timing, ARelativeJumpKnowsItsTargetAndTakenClocks) {
  const uint8_t code[] = {0x90, 0x75, 0xFC, 0x0F, 0x84, 0x10, 0x00};  // nop; jnz -4; jz +16
  // Targets count from the next instruction: this one starts at 1 and is two bytes long, so the
  // base is 3.
  const I386Timing short_jump = i386_timing(code, sizeof code, 1);
  EXPECT_TRUE(short_jump.conditional);
  EXPECT_EQ(short_jump.target, uint16_t(0xFFFF));  // 3 - 4 wraps in the segment
  EXPECT_EQ(short_jump.clocks, 3);
  EXPECT_EQ(short_jump.clocks_taken, 7);
  // This form starts at 3 and is four bytes long, so its 16-bit displacement of 16 counts from 7
  // and gives 23.
  const I386Timing near_jump = i386_timing(code, sizeof code, 3);
  EXPECT_EQ(near_jump.length, 4);
  EXPECT_EQ(near_jump.target, uint16_t(7 + 16));
}

TEST(CostModel, KnowsEveryInstructionTheWorkloadsExecute) {
  for (const NamedWorkload& w : workload_catalogue()) {
    SCOPED_TRACE(w.name);
    const WorkloadRun run = run_workload(w, host::CpuKind::x86, true);
    const CpuClocks c = cpu_clocks(run.profile, run.code, dx25);
    // The 64-bit zero sets the type of the sum; a plain 0 would add up in int.
    EXPECT_EQ(std::accumulate(run.profile.begin(), run.profile.end(), uint64_t{0}),
              run.instructions);
    EXPECT_EQ(c.instructions, run.instructions);
    EXPECT_EQ(c.unknown, 0u);
    // The cheapest instruction in the table above takes 2 clocks, so a smaller total means that
    // some executed instruction was charged too little.
    EXPECT_GE(c.clocks, 2 * run.instructions);
  }
}

}  // namespace
}  // namespace egadrv::bench
