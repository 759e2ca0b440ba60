// The slot fuzzer's promises, checked on its checked-in corpus and on a
// seeded batch of random inputs, so every test run covers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fuzz/slot_harness.h"

namespace egadrv::fuzz {
namespace {

TEST(SlotPromises, HoldOnTheCorpus) {
  const std::filesystem::path corpus =
      std::filesystem::path(EGADRV_SOURCE_DIR) / "fuzz/corpus/slots";
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    const auto fault = run_slot_input(bytes.data(), bytes.size());
    EXPECT_FALSE(fault.has_value()) << entry.path().filename() << ": " << *fault;
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

TEST(SlotPromises, HoldOnSeededRandomInputs) {
  std::mt19937 rng(20261220);
  SlotFuzzStats stats;
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> bytes(32 + rng() % 480);
    for (auto& b : bytes)
      b = static_cast<uint8_t>(rng());
    const auto fault = run_slot_input(bytes.data(), bytes.size(), &stats);
    ASSERT_FALSE(fault.has_value()) << "round " << round << ": " << *fault;
  }
  EXPECT_GT(stats.calls, 0u);
}

}  // namespace
}  // namespace egadrv::fuzz
