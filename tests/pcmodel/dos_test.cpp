/*
 * Exercises the DOS memory calls (allocate, free, resize) and string output on an emulated memory.
 * GoogleTest builds a new fixture for each test, so expected addresses can be worked out from the
 * start of the block chain. A block costs its size plus one paragraph for the memory control block
 * (MCB) just below it, which is where the extra 1 in the sums comes from.
 */
#include "pcmodel/dos.h"

#include <gtest/gtest.h>

namespace egadrv::pcmodel {
namespace {

// dos is constructed from memory and trace, so both must stay declared before it.
struct DosFixture : ::testing::Test {
  Trace trace;
  Memory memory;
  Dos dos{memory, trace};
  // The largest single block: the whole range less the one paragraph its own MCB takes.
  static constexpr uint16_t kAll = Dos::kMemoryTop - Dos::kFirstMcb - 1;
};

TEST_F(DosFixture, FirstFitPlacesBlocksInOrderAndReusesTheLowestHole) {
  auto a = dos.allocate(0x100), b = dos.allocate(0x200), c = dos.allocate(0x100);
  ASSERT_TRUE(a.ok && b.ok && c.ok);
  EXPECT_EQ(a.value, Dos::kFirstMcb + 1);
  EXPECT_EQ(b.value, a.value + 0x101);
  EXPECT_EQ(c.value, b.value + 0x201);
  dos.free(b.value);
  auto d = dos.allocate(0x80);  // fits the hole b left, below c
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.value, b.value);
  // d and a new MCB leave 0x200 - 0x81 = 0x17F paragraphs of the hole, so 0x180 misses by one.
  auto e = dos.allocate(0x180);  // too big for the rest of the hole: goes above c
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.value, c.value + 0x101);
}

TEST_F(DosFixture, RefusalReportsErrorEightAndTheLargestFreeBlock) {
  auto whole = dos.allocate(0xFF00);
  EXPECT_FALSE(whole.ok);
  EXPECT_EQ(whole.value, Dos::kErrorNoMemory);
  EXPECT_EQ(whole.largest, kAll);

  auto a = dos.allocate(0x1000);
  auto b = dos.allocate(0x10);
  dos.free(a.value);
  auto again = dos.allocate(0xFF00);
  EXPECT_EQ(again.largest, kAll - 0x1000 - 1 - 0x10 - 1);  // the top area beats the hole
  ASSERT_TRUE(b.ok);
}

TEST_F(DosFixture, FreedNeighboursMergeIntoOneBlock) {
  auto a = dos.allocate(0x100), b = dos.allocate(0x100);
  dos.free(a.value);
  dos.free(b.value);
  // Succeeds only if both freed blocks and the space above them have become one, MCB paragraphs
  // included.
  auto whole = dos.allocate(kAll);
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.value, a.value);
  EXPECT_EQ(dos.blocks()->size(), 1u);
}

TEST_F(DosFixture, ResizeGrowsIntoFreeSpaceShrinksAndRefuses) {
  auto a = dos.allocate(0x100);
  ASSERT_TRUE(dos.resize(a.value, 0x180).ok);
  auto b = dos.allocate(0x10);
  EXPECT_EQ(b.value, a.value + 0x181);
  // b sits directly above a, so a can reach no more than the 0x180 it already has.
  auto grow = dos.resize(a.value, 0x200);
  EXPECT_FALSE(grow.ok);
  EXPECT_EQ(grow.value, Dos::kErrorNoMemory);
  EXPECT_EQ(grow.largest, 0x180);
  ASSERT_TRUE(dos.resize(a.value, 0x80).ok);
  auto c = dos.allocate(0x40);  // lands in the space the shrink gave back
  EXPECT_EQ(c.value, a.value + 0x81);
}

TEST_F(DosFixture, FreeOfAnUnknownBlockIsRefused) {
  EXPECT_EQ(dos.free(0x1234).value, Dos::kErrorBadBlock);
  auto a = dos.allocate(0x10);
  dos.free(a.value);
  EXPECT_EQ(dos.free(a.value).value, Dos::kErrorBadBlock);
}

TEST_F(DosFixture, DamagedChainIsReportedNotWalked) {
  auto a = dos.allocate(0x10);
  // Overwrites the first byte of a's MCB, the signature DOS keeps as 'M' or 'Z'.
  memory.write8(static_cast<uint16_t>(a.value - 1), 0, 'X');
  EXPECT_FALSE(dos.blocks().has_value());
  EXPECT_EQ(dos.allocate(0x10).value, Dos::kErrorChainDamaged);
}

TEST_F(DosFixture, SameCallsGiveSameParagraphs) {
  Trace t2;
  Memory m2;
  Dos other(m2, t2);
  for (uint16_t size : {0x20, 0x400, 0x161, 0x7}) {
    EXPECT_EQ(dos.allocate(size).value, other.allocate(size).value);
  }
}

TEST_F(DosFixture, PrintStringCollectsUpToTheDollar) {
  const char text[] = "sign on\r\n$ignored";
  for (uint16_t i = 0; i < sizeof text; ++i)
    memory.write8(0x2000, i, static_cast<uint8_t>(text[i]));
  dos.print(0x2000, 0);
  EXPECT_EQ(dos.console(), "sign on\r\n");
}

}  // namespace
}  // namespace egadrv::pcmodel
