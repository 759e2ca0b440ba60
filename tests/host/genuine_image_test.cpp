#include "host/genuine_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "driver/frame/entry_table.h"
#include "driver/frame/image_layout.h"
#include "host/mz_image.h"

namespace egadrv::host {
namespace {

constexpr uint8_t kNearJump = 0xE9;
// Every far entry ends: pop gs, pop fs, pop es, pop ds, retf n.
constexpr uint8_t kEntryEnd[] = {0x0F, 0xA9, 0x0F, 0xA1, 0x07, 0x1F, 0xCA};
constexpr size_t kLongestEntry = 96;

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The bytes a far entry at `at` removes on its return, read from its end.
int removed_by_entry(const std::vector<uint8_t>& m, uint16_t at) {
  for (size_t i = at; i < at + kLongestEntry && i + sizeof kEntryEnd + 2 <= m.size(); ++i)
    if (std::equal(std::begin(kEntryEnd), std::end(kEntryEnd), m.begin() + static_cast<long>(i)))
      return word_at(m, i + sizeof kEntryEnd);
  return -1;
}

std::vector<uint8_t> genuine_file() {
  const auto file = genuine_image_file();
  return {file.begin(), file.end()};
}

TEST(GenuineImage, IsAnMzFileEnteredAtItsFirstByteWithOneFixUp) {
  const std::vector<uint8_t> file = genuine_file();
  const MzImage image = MzImage::parse(file);
  EXPECT_EQ(image.header_paragraphs, 32);
  EXPECT_EQ(image.initial_cs, 0);
  EXPECT_EQ(image.initial_ip, 0);
  EXPECT_EQ(image.serialize(), file);
  // The code never names its own segment: it takes it from CS. Only the
  // description pointer's segment word needs the load paragraph.
  ASSERT_EQ(image.relocations.size(), 1u);
  EXPECT_EQ(MzImage::target(image.relocations[0]), 5u);
  EXPECT_EQ(word_at(image.module, 5), 0);
}

TEST(GenuineImage, HeaderHoldsTheJumpTheDescriptionPointerAndTheNotice) {
  const std::vector<uint8_t> m = MzImage::parse(genuine_file()).module;
  ASSERT_EQ(m[0], kNearJump);
  const uint16_t init = static_cast<uint16_t>(3 + word_at(m, 1));
  EXPECT_LT(init, m.size());
  EXPECT_EQ(removed_by_entry(m, init), 4);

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
