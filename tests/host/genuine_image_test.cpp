#include "host/genuine_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "driver/frame/entry_table.h"
#include "host/host.h"
#include "host/image_layout.h"
#include "host/mz_image.h"

namespace egadrv::host {
namespace {

constexpr uint8_t kNearJump = 0xE9;
// Every far entry is: mov ax, function; call the shared routine; for a far
// pointer result, mov edx, eax and shr edx, 16; retf n.
constexpr uint8_t kMovAx = 0xB8;
constexpr uint8_t kOperandSize = 0x66;
constexpr uint8_t kPushf = 0x9C;
constexpr uint8_t kJumpIfNotEqual = 0x75;
constexpr uint16_t kProcessorTestBytes = 17;
constexpr uint8_t kNearCall = 0xE8;
constexpr uint8_t kFarResult[] = {0x66, 0x89, 0xC2, 0x66, 0xC1, 0xEA, 0x10};
constexpr uint8_t kFarReturn = 0xCA;         // retf n
constexpr uint8_t kFarReturnNothing = 0xCB;  // retf, for a slot without arguments

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

struct FarEntry {
  uint16_t routine;  // where the entry's call goes
  int removed;       // the bytes its return removes, -1 when it is no entry
};

FarEntry read_entry(const std::vector<uint8_t>& m, uint16_t at) {
  if (at + 3u + 3u + sizeof kFarResult + 3u > m.size() || m[at] != kMovAx ||
      m[at + 3u] != kNearCall)
    return {0, -1};
  size_t end = at + 6u;
  const uint16_t routine = static_cast<uint16_t>(end + word_at(m, at + 4u));
  if (std::equal(std::begin(kFarResult), std::end(kFarResult), m.begin() + static_cast<long>(end)))
    end += sizeof kFarResult;
  if (m[end] == kFarReturnNothing) return {routine, 0};
  if (m[end] != kFarReturn) return {routine, -1};
  return {routine, word_at(m, end + 1)};
}

int removed_by_entry(const std::vector<uint8_t>& m, uint16_t at) {
  return read_entry(m, at).removed;
}

std::vector<uint8_t> genuine_file() {
  const auto file = genuine_image_file();
  return {file.begin(), file.end()};
}

TEST(GenuineImage, IsAnMzFileEnteredAtItsFirstByteWithTwoFixUps) {
  const std::vector<uint8_t> file = genuine_file();
  const MzImage image = MzImage::parse(file);
  EXPECT_EQ(image.header_paragraphs, 32);
  EXPECT_EQ(image.initial_cs, 0);
  EXPECT_EQ(image.initial_ip, 0);
  EXPECT_EQ(image.serialize(), file);
  // Only two words name the driver's own segment: the description
  // pointer's and the one the far entries load DS and SS from.
  ASSERT_EQ(image.relocations.size(), 2u);
  EXPECT_EQ(MzImage::target(image.relocations[0]), 5u);
  EXPECT_EQ(word_at(image.module, 5), 0);
  const GenuineImageLayout layout = genuine_image_layout();
  EXPECT_EQ(MzImage::target(image.relocations[1]), layout.segment_word);
  EXPECT_EQ(word_at(image.module, layout.segment_word), 0);

  // After loading, that word holds the load paragraph.
  Host host(CpuKind::x86);
  EXPECT_EQ(host.machine().memory.read16(host.load_segment(), layout.segment_word),
            host.load_segment());
}

TEST(GenuineImage, HeaderHoldsTheJumpTheDescriptionPointerAndTheNotice) {
  const std::vector<uint8_t> m = MzImage::parse(genuine_file()).module;
  ASSERT_EQ(m[0], kNearJump);
  const uint16_t init = static_cast<uint16_t>(3 + word_at(m, 1));
  ASSERT_LT(init + kProcessorTestBytes, m.size());
  // The init entry starts with its processor test, which an 8086 can run:
  // PUSHF first, no operand-size prefix, and a short conditional jump last;
  // the far entry follows it.
  EXPECT_EQ(m[init], kPushf);
  EXPECT_EQ(std::find(m.begin() + init, m.begin() + init + kProcessorTestBytes, kOperandSize),
            m.begin() + init + kProcessorTestBytes);
  EXPECT_EQ(m[init + kProcessorTestBytes - 2], kJumpIfNotEqual);
  EXPECT_EQ(removed_by_entry(m, static_cast<uint16_t>(init + kProcessorTestBytes)), 4);

  const uint16_t description = word_at(m, 3);
  ASSERT_LT(description + 45u, m.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[description])),
            "Enhanced Graphics Adapter 640x350 monochrome");

  const std::string notice(reinterpret_cast<const char*>(&m[image_sign_on_offset]), 80);
  const size_t dollar = notice.find('$');
  ASSERT_NE(dollar, std::string::npos);
  EXPECT_EQ(notice.substr(dollar - 2, 3), "\r\n$");
  EXPECT_EQ(notice.find('\n'), dollar - 1);
}

// Each table entry leads to a far entry that returns removing exactly the
// slot's argument words; slots that share an operation share one entry.
TEST(GenuineImage, FarEntriesMatchTheSlotList) {
  const std::vector<uint8_t> m = MzImage::parse(genuine_file()).module;
  for (uint8_t k = 0; k < slot_count; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const uint16_t entry = word_at(m, image_entry_table_offset + 2u * k);
    ASSERT_LT(entry, m.size());
    EXPECT_EQ(removed_by_entry(m, entry), 2 * slot_info(k).words);
    EXPECT_EQ(read_entry(m, entry).routine,
              read_entry(m, word_at(m, image_entry_table_offset)).routine)
        << "every entry runs its slot through the one shared routine";
    for (uint8_t j = 0; j < k; ++j) {
      const bool shared = slot_code_owner(j) == slot_code_owner(k);
      EXPECT_EQ(word_at(m, image_entry_table_offset + 2u * j) == entry, shared)
          << "slot " << int(j);
    }
  }
}

TEST(GenuineImage, LayoutTableNamesItsStackPastTheModuleInPlacesTheHeaderAsksFor) {
  const MzImage image = MzImage::parse(genuine_file());
  const GenuineImageLayout layout = genuine_image_layout();
  EXPECT_EQ(layout.module_end, image.module.size());
  EXPECT_GE(layout.stack_top - layout.stack_bottom, 1024);
  EXPECT_EQ(layout.stack_top % 4, 0);
  // The file does not carry the stack; the loader's block must hold it, and
  // no more paragraphs than it needs are asked for.
  EXPECT_GE(layout.stack_bottom, layout.module_end);
  EXPECT_GE(image.load_paragraphs() * 16, layout.stack_top);
  EXPECT_LT(image.load_paragraphs() * 16, layout.stack_top + 16u);

  std::vector<uint8_t> module = image.module;
  module.resize(0x50);
  EXPECT_THROW(genuine_image_layout(module), ImageError);
  module = image.module;
  module.push_back(0);
  EXPECT_THROW(genuine_image_layout(module), ImageError);
  // A stack that straddles the module's end is neither carried nor asked for.
  module = image.module;
  const uint16_t straddling = static_cast<uint16_t>(layout.module_end - 2);
  module[genuine_image_info_offset] = static_cast<uint8_t>(straddling);
  module[genuine_image_info_offset + 1] = static_cast<uint8_t>(straddling >> 8);
  EXPECT_THROW(genuine_image_layout(module), ImageError);
}

}  // namespace
}  // namespace egadrv::host
