// Random register programs run by the adapter probe under DOSBox (an EGA
// machine, mode 0x0F) and on the model: the values of every read and the
// four planes afterwards must be equal byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "egadrv/dos/dosbox_run.h"
#include "pcmodel/register_program.h"
#include "tool/dos/dosbox_skip.h"

namespace egadrv::pcmodel {
namespace {

struct Planned {
  ProgramClass program_class;
  uint32_t seed;
  int steps;
};

std::string probe_program() {
  std::ifstream in(EGADRV_EGA_PROBE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool dosbox_agrees_on(ProgramClass c) {
  for (ProgramClass agreed : kDosboxClasses)
    if (c == agreed) return true;
  return false;
}

// Runs the programs in one DOSBox session and on the model. A program of a
// class DOSBox agrees on that differs is a failure naming it and where it
// differs; the others are only counted. Returns, per program, whether it
// differs.
std::vector<bool> compare_with_dosbox(const std::vector<Planned>& plan, ProgramStats& stats) {
  std::vector<uint8_t> stream;
  for (const Planned& p : plan) {
    const std::vector<uint8_t> program = generate_program(p.program_class, p.seed, p.steps, &stats);
    stream.insert(stream.end(), program.begin(), program.end());
  }
  stream.push_back(step::end);
  const std::string probe = probe_program();
  const std::string program(stream.begin(), stream.end());
  const tool::DosFile files[] = {{"EGAPROBE.COM", probe}, {"PROG.BIN", program}};
  const std::string outputs[] = {"OUT.BIN"};
  const std::vector<ProgramOutcome> dos =
      parse_probe_output(tool::run_program_in_dosbox(files, "EGAPROBE.COM", outputs)["OUT.BIN"]);
  const std::vector<ProgramOutcome> model = run_on_model(stream);
  EXPECT_EQ(dos.size(), plan.size());
  EXPECT_EQ(model.size(), plan.size());
  std::vector<bool> differ(plan.size(), true);
  for (size_t i = 0; i < plan.size() && i < dos.size() && i < model.size(); ++i) {
    differ[i] = !(dos[i] == model[i]);
    if (differ[i] && dosbox_agrees_on(plan[i].program_class))
      ADD_FAILURE() << class_name(plan[i].program_class) << " program, seed " << plan[i].seed
                    << ", " << plan[i].steps << " steps: the model differs from DOSBox at "
                    << first_difference(model[i], dos[i]) << " (model vs DOSBox)";
  }
  return differ;
}

// One program of every class DOSBox agrees on: those where the adapters
// agree with the adapter's documentation, and those where the model follows
// its documented choice (write mode 3 as the adapters compared give it,
// odd/even and GC Mode bits 2, 6 and 7 without effect), which DOSBox shares.
// Then one long mixed program.
TEST(EgaDosboxConformance, SeededProgramsOfEveryClassEqualDosboxsEga) {
  SKIP_WITHOUT_DOSBOX();
  std::vector<Planned> plan;
  uint32_t seed = 20;
  for (ProgramClass c : kDosboxClasses)
    plan.push_back({c, seed++, 400});
  plan.push_back({ProgramClass::mixed, 1000, 1000});
  ProgramStats stats;
  compare_with_dosbox(plan, stats);
}

// A longer campaign, run when EGADRV_EGA_CAMPAIGN gives a number of DOSBox
// sessions, each of twelve programs of 50 to 1,000 steps over every class
// (the shift-register class too, whose differences are counted, not
// failed); EGADRV_EGA_CAMPAIGN_SEED chooses where its seeds start.
TEST(EgaDosboxConformance, Campaign) {
  const char* sessions_text = std::getenv("EGADRV_EGA_CAMPAIGN");
  if (sessions_text == nullptr)
    GTEST_SKIP() << "set EGADRV_EGA_CAMPAIGN to a number of DOSBox sessions to run the campaign";
  SKIP_WITHOUT_DOSBOX();
  const char* seed_text = std::getenv("EGADRV_EGA_CAMPAIGN_SEED");
  uint32_t seed = seed_text != nullptr ? static_cast<uint32_t>(std::atol(seed_text)) : 100000;
  const int sessions = std::atoi(sessions_text);
  constexpr ProgramClass kClasses[] = {ProgramClass::write_mode_0, ProgramClass::set_reset,
                                       ProgramClass::write_mode_1, ProgramClass::write_mode_2,
                                       ProgramClass::read_mode_1,  ProgramClass::mixed,
                                       ProgramClass::write_mode_3, ProgramClass::odd_even,
                                       ProgramClass::display_bits, ProgramClass::shift_register};
  int programs[std::size(kClasses)] = {}, differing[std::size(kClasses)] = {};
  ProgramStats stats;
  for (int s = 0; s < sessions; ++s) {
    std::vector<Planned> plan;
    std::vector<size_t> kinds;
    for (int i = 0; i < 12; ++i, ++seed) {
      kinds.push_back(seed % std::size(kClasses));
      plan.push_back({kClasses[kinds.back()], seed, static_cast<int>(50 + seed * 7919 % 951)});
    }
    const std::vector<bool> differ = compare_with_dosbox(plan, stats);
    for (size_t i = 0; i < plan.size(); ++i) {
      ++programs[kinds[i]];
      differing[kinds[i]] += differ[i] ? 1 : 0;
    }
  }
  std::printf("campaign: %u port writes, %u writes, %u reads\n", stats.port_writes, stats.writes,
              stats.reads);
  for (size_t k = 0; k < std::size(kClasses); ++k)
    std::printf("  %-14s %4d programs, %4d differ\n", class_name(kClasses[k]), programs[k],
                differing[k]);
}

}  // namespace
}  // namespace egadrv::pcmodel
