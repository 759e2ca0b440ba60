/*
 * Checks the table that turns world coordinates into device ones at zooms above 1: its size, its
 * first contents, its rebuilding and its refusals. Acquiring a table with a largest divisor
 * allocates a DOS block and fills each entry with its own index. A later set_zoom writes v /
 * divisor into entry v and records that divisor in table_zoom, which lets a return to the same
 * divisor skip the work. The tests therefore acquire first, then set the zoom, then read entries
 * back from the modelled memory.
 */
#include "driver/state/zoom_table.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "driver/state/draw_state_ops.h"
#include "driver/state/mapping.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using testing::DriverFixture;

struct SizeCase {
  uint16_t max_zoom;
  uint16_t entries;
  uint16_t paragraphs;
};

// Divisors 2 to 102 need 640 entries each, so 4 gives 2560; 103 would need 65920, past 16 bits,
// and like 0 takes the full 32768. Two-byte entries sit eight to a paragraph, plus one spare: 2560
// / 8 + 1 = 321.
TEST(ZoomTableSize, EntriesAndParagraphsFollowTheLargestDivisor) {
  const SizeCase cases[] = {
      {2, 1280, 161},     {4, 2560, 321},   {51, 32640, 4081},  {52, 33280, 4161},
      {102, 65280, 8161}, {0, 32768, 4097}, {103, 32768, 4097}, {0xFFFF, 32768, 4097},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.max_zoom);
    EXPECT_EQ(zoom_table_size_entries(c.max_zoom), c.entries);
    EXPECT_EQ(zoom_table_paragraphs(c.max_zoom), c.paragraphs);
    DriverFixture f;
    ASSERT_EQ(f.acquire(c.max_zoom), 0);
    const auto blocks = *f.machine().dos.blocks();
    const auto table = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) {
      return b.segment == f.d.draw.zoom_table;
    });
    ASSERT_NE(table, blocks.end());
    EXPECT_EQ(table->size, c.paragraphs);
  }
}

// Poisons the memory the table will be placed in, so entries the first fill
// must not touch keep the poison.
void poison_top_of_memory(DriverFixture& f) {
  for (uint32_t linear = 0x10000 * 4; linear < 0x9FFF0; ++linear)
    f.machine().memory.write8(static_cast<uint16_t>(linear >> 4), linear & 15, 0xAA);
}

TEST(ZoomTableFill, EveryAddressableEntryHoldsItsIndex) {
  struct FillCase {
    uint16_t max_zoom;
    uint32_t filled;  // entries 0 .. filled - 1 hold their index
  };
  // For divisor 4 the fill covers the spare paragraph too: 321 * 8 = 2568 entries, not just 2560.
  for (const FillCase c :
       {FillCase{4, 2568}, FillCase{0, 32768}, FillCase{200, 32768}, FillCase{102, 32768}}) {
    SCOPED_TRACE(c.max_zoom);
    DriverFixture f;
    poison_top_of_memory(f);
    ASSERT_EQ(f.acquire(c.max_zoom), 0);
    EXPECT_EQ(f.d.draw.table_zoom, table_zoom_none);
    for (uint32_t i = 0; i < c.filled; ++i)
      ASSERT_EQ(f.entry(static_cast<uint16_t>(i)), i) << "entry " << i;
    // Past entry 32767 the block is not reached: the fill stops there.
    if (c.filled == 32768) {
      // 0x1000 paragraphs are 65536 bytes, the 32768 entries one segment can address, so this is
      // the first paragraph after them.
      const uint16_t beyond = static_cast<uint16_t>(f.d.draw.zoom_table + 0x1000);
      for (uint16_t b = 0; b < 16; ++b)
        EXPECT_EQ(f.machine().memory.read8(beyond, b), 0xAA);
    }
  }
}

// The counts agree with the smaller of 640 and 32767 / divisor: 32767 / 52 = 630, while 51 would
// allow 642 and is held at 640.
TEST(ZoomTableBuild, RunCountsOfTheExamples) {
  EXPECT_EQ(zoom_run_count(2), 640);
  EXPECT_EQ(zoom_run_count(51), 640);
  EXPECT_EQ(zoom_run_count(52), 630);
  EXPECT_EQ(zoom_run_count(103), 318);
  EXPECT_EQ(zoom_run_count(32767), 1);
  EXPECT_EQ(zoom_run_count(32768), 0);
}

// 630 runs of 52 entries end at 32760, so the last eight entries keep the index from the first
// fill.
TEST(ZoomTableBuild, DivisorFiftyTwoRebuildsUpToEntry32759) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(52), 0);
  set_zoom(f.d, 52);
  EXPECT_EQ(f.d.draw.zoom, 52);
  EXPECT_EQ(f.d.draw.table_zoom, 52);
  for (uint16_t v = 0; v < 32760; ++v)
    ASSERT_EQ(f.entry(v), v / 52) << "entry " << v;
  EXPECT_EQ(f.entry(32759), 629);
  for (uint16_t v = 32760; v < 32768; ++v)
    EXPECT_EQ(f.entry(v), v) << "entry " << v << " keeps its earlier contents";
}

TEST(ZoomTableBuild, ReturningToTheBuiltDivisorDoesNotRebuild) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 4);
  // The planted value works as a marker: it survives exactly as long as nobody rewrites the entry.
  f.set_entry(5, 0x1234);  // a rebuild would put 1 back
  set_zoom(f.d, 1);
  EXPECT_EQ(f.d.draw.zoom, 1);
  EXPECT_EQ(f.d.draw.table_zoom, 4);
  set_zoom(f.d, 4);
  EXPECT_EQ(f.entry(5), 0x1234);
  EXPECT_EQ(zoom_lookup(f.d, 9), 2);
  EXPECT_EQ(zoom_lookup(f.d, 2559), 639);

  set_zoom(f.d, 2);  // another divisor rebuilds
  set_zoom(f.d, 4);
  EXPECT_EQ(f.entry(5), 1);
}

// Divisors the table cannot map are refused and change nothing: the zoom,
// the divisor the table holds and every entry stay as they were.
TEST(ZoomTableBuild, DivisorsTheTableCannotTakeAreRefused) {
  struct RefusalCase {
    const char* what;
    uint16_t max_zoom;  // 1: no table
    uint16_t divisor;
  };
  const RefusalCase cases[] = {
      {"no table", 1, 2},
      {"no table, largest divisor", 1, 32767},
      {"divisor 0", 4, 0},
      {"rebuild beyond the block (needs 3200 of 2568)", 4, 5},
      {"fifty-two in a table sized for fifty-one", 51, 52},
      {"above 32767", 0, 32768},
      {"0xFFFF while the table holds none", 0, 0xFFFF},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    DriverFixture f;
    ASSERT_EQ(f.acquire(c.max_zoom), 0);
    // Building for 3 first gives these cases a table in use, so a refusal must preserve real
    // quotients and not just the first fill.
    if (c.max_zoom == 4) set_zoom(f.d, 3);
    const DrawState before = f.d.draw;
    const auto memory_before = f.machine().memory.bytes();
    set_zoom(f.d, c.divisor);
    EXPECT_EQ(f.d.draw.zoom, before.zoom);
    EXPECT_EQ(f.d.draw.table_zoom, before.table_zoom);
    EXPECT_EQ(f.d.draw.zoom_table_built, before.zoom_table_built);
    EXPECT_TRUE(f.machine().memory.bytes() == memory_before) << "memory was written";
  }
}

TEST(ZoomTableBuild, EveryDivisorUpTo32767FitsAFullSegmentTable) {
  for (uint16_t divisor : {2, 51, 52, 103, 1000, 32767}) {
    SCOPED_TRACE(divisor);
    DriverFixture f;
    ASSERT_EQ(f.acquire(0), 0);
    set_zoom(f.d, divisor);
    EXPECT_EQ(f.d.draw.zoom, divisor);
    // The product stays within 32767, for example 318 * 103 = 32754, and the entry just before it
    // holds the last quotient, 317.
    const uint16_t built = static_cast<uint16_t>(zoom_run_count(divisor) * divisor);
    EXPECT_EQ(f.d.draw.zoom_table_built, built);
    EXPECT_EQ(f.entry(static_cast<uint16_t>(built - 1)), zoom_run_count(divisor) - 1);
    EXPECT_TRUE(f.machine().dos.blocks().has_value()) << "a DOS control block was overwritten";
  }
}

}  // namespace
}  // namespace egadrv
