#include "host/genuine_image.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/frame/entry_table.h"
#include "driver/frame/image_layout.h"
#include "host/mz_image.h"

namespace egadrv::host {
namespace {

constexpr uint8_t kNearJump = 0xE9;
constexpr uint8_t kPushByte = 0x6A;
constexpr uint8_t kNearCall = 0xE8;
constexpr uint8_t kFarReturnPopping = 0xCA;

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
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
  // The init entry runs through the common entry code as the slots do.
  EXPECT_EQ(m[init], kPushByte);
  EXPECT_EQ(m[init + 1], 0xFF);
  EXPECT_EQ(m[init + 2], kNearCall);
  EXPECT_EQ(m[init + 5], kFarReturnPopping);
  EXPECT_EQ(word_at(m, init + 6u), 4);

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

// Each table entry leads to a stub that pushes its slot's number, runs the
// common entry code and returns removing exactly the slot's argument words;
// slots that share an operation share the first one's stub.
TEST(GenuineImage, EntryStubsMatchTheSlotList) {
  const std::vector<uint8_t> m = MzImage::parse(genuine_file()).module;
  const uint16_t common =
      static_cast<uint16_t>(word_at(m, image_entry_table_offset) + 5 +
                            word_at(m, word_at(m, image_entry_table_offset) + 3u));
  for (uint8_t k = 0; k < slot_count; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const uint16_t stub = word_at(m, image_entry_table_offset + 2u * k);
    ASSERT_LT(stub + 8u, m.size());
    EXPECT_EQ(m[stub], kPushByte);
    EXPECT_EQ(m[stub + 1], slot_code_owner(k));
    EXPECT_EQ(m[stub + 2], kNearCall);
    EXPECT_EQ(static_cast<uint16_t>(stub + 5 + word_at(m, stub + 3u)), common);
    EXPECT_EQ(m[stub + 5], kFarReturnPopping);
    EXPECT_EQ(word_at(m, stub + 6u), 2 * slot_info(k).words);
    for (uint8_t j = 0; j < k; ++j) {
      if (slot_code_owner(j) != slot_code_owner(k)) {
        EXPECT_NE(word_at(m, image_entry_table_offset + 2u * j), stub) << "slot " << int(j);
      }
    }
  }
}

TEST(GenuineImage, LayoutTableNamesItsStackInsideTheImage) {
  const MzImage image = MzImage::parse(genuine_file());
  const GenuineImageLayout layout = genuine_image_layout();
  EXPECT_EQ(layout.module_end, image.module.size());
  EXPECT_GE(layout.stack_top - layout.stack_bottom, 1024);
  EXPECT_EQ(layout.stack_top % 4, 0);
  // Nothing but the stack itself follows the stack.
  EXPECT_EQ(layout.stack_top, layout.module_end);

  std::vector<uint8_t> module = image.module;
  module.resize(0x50);
  EXPECT_THROW(genuine_image_layout(module), ImageError);
  module = image.module;
  module.push_back(0);
  EXPECT_THROW(genuine_image_layout(module), ImageError);
}

}  // namespace
}  // namespace egadrv::host
