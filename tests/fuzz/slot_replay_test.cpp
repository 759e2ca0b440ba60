// The slot fuzzer's promises, checked on its checked-in corpus and on a
// seeded batch of random inputs, so every test run covers them: on the model
// CPU, and in differential mode on both CPUs in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fuzz/slot_harness.h"
#include "support/lockstep_marks.h"

namespace egadrv::fuzz {
namespace {

// The corpus's files in name order; with `every` > 1 its named sessions and
// every `every`-th of the others.
std::vector<std::filesystem::path> corpus_files(size_t every) {
  const std::filesystem::path corpus =
      std::filesystem::path(EGADRV_SOURCE_DIR) / "fuzz/corpus/slots";
  std::vector<std::filesystem::path> all;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    all.push_back(entry.path());
  std::sort(all.begin(), all.end());
  std::vector<std::filesystem::path> chosen;
  size_t hashed = 0;
  for (const auto& path : all) {
    const bool named = path.filename().string().find('-') != std::string::npos;
    if (named || hashed++ % every == 0) chosen.push_back(path);
  }
  return chosen;
}

void replay_corpus(SlotFuzzMode mode, size_t every) {
  size_t inputs = 0;
  for (const auto& path : corpus_files(every)) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    const auto fault = run_slot_input(bytes.data(), bytes.size(), nullptr, mode);
    EXPECT_FALSE(fault.has_value()) << path.filename() << ": " << *fault;
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

void replay_seeded(SlotFuzzMode mode, uint32_t seed, int rounds) {
  std::mt19937 rng(seed);
  SlotFuzzStats stats;
  for (int round = 0; round < rounds; ++round) {
    std::vector<uint8_t> bytes(32 + rng() % 480);
    for (auto& b : bytes)
      b = static_cast<uint8_t>(rng());
    const auto fault = run_slot_input(bytes.data(), bytes.size(), &stats, mode);
    ASSERT_FALSE(fault.has_value()) << "round " << round << ": " << *fault;
  }
  EXPECT_GT(stats.calls, 0u);
}

TEST(SlotPromises, HoldOnTheCorpus) {
  EGADRV_SKIP_IN_LOCKSTEP(slow);
  replay_corpus(SlotFuzzMode::model, 1);
}

TEST(SlotPromises, HoldOnSeededRandomInputs) {
  replay_seeded(SlotFuzzMode::model, 20261220, 1500);
}

// On both CPUs each input costs far more (the x86 CPU, and a snapshot of
// all its memory around every call), so these replay a twentieth of the corpus
// and a fifth as many random sessions; the differential fuzzer runs the rest.
TEST(SlotPromisesOnBothCpus, HoldOnTheCorpus) {
  EGADRV_SKIP_IN_LOCKSTEP(slow);
  replay_corpus(SlotFuzzMode::differential, 20);
}

TEST(SlotPromisesOnBothCpus, HoldOnSeededRandomInputs) {
  EGADRV_SKIP_IN_LOCKSTEP(slow);
  replay_seeded(SlotFuzzMode::differential, 20261221, 300);
}

}  // namespace
}  // namespace egadrv::fuzz
