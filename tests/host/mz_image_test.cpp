/*
 * Checks the driver's MZ image at fixed offsets, and the parser that reads such files back. The
 * first tests decode the serialised header and the load module by hand, so they do not depend on
 * the parser; the round trip then ties both directions together. The remaining tests feed damaged
 * copies of a good file, where ImageError is the one accepted way to fail.
 */
#include "host/mz_image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "driver/frame/entry_table.h"
#include "driver/interface/slot_id.h"
#include "host/image_layout.h"

namespace egadrv::host {
namespace {

// Reads a little-endian word without a bounds check, so at + 1 has to lie inside the vector.
uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST(DriverImage, HeaderIsA512ByteMzHeaderEnteringAtTheFirstByte) {
  const std::vector<uint8_t> file = build_driver_image().serialize();
  ASSERT_GE(file.size(), 512u);
  EXPECT_EQ(file[0], 'M');
  EXPECT_EQ(file[1], 'Z');
  EXPECT_EQ(word_at(file, 8), 32);    // header paragraphs
  EXPECT_EQ(word_at(file, 0x14), 0);  // IP
  EXPECT_EQ(word_at(file, 0x16), 0);  // CS
  // The header counts 512-byte pages and the bytes used in the last one, with 0 for a full page: 3
  // pages with 100 used give 1536 - 412 = 1124.
  const uint32_t size = word_at(file, 4) * 512u - (word_at(file, 2) ? 512u - word_at(file, 2) : 0);
  EXPECT_EQ(size, file.size());
  EXPECT_EQ(size - 512, image_module_size);
}

TEST(DriverImage, LoadModuleHasTheJumpPointerNoticeAndTable) {
  const MzImage image = build_driver_image();
  const auto& m = image.module;
  EXPECT_EQ(m[0], 0xE9);
  EXPECT_EQ(3 + word_at(m, 1), image_init_code_offset);
  // The description pointer's segment word is the one fix-up.
  ASSERT_EQ(image.relocations.size(), 1u);
  EXPECT_EQ(MzImage::target(image.relocations[0]), 5u);
  // Before loading, the segment is relative to the module's start, so segment * 16 + offset is an
  // index into the module.
  const uint32_t description = word_at(m, 5) * 16u + word_at(m, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[description])),
            "Enhanced Graphics Adapter 640x350 monochrome");
  EXPECT_EQ(m[description + 44], 0);

  const std::string notice(reinterpret_cast<const char*>(&m[7]), 80);
  const size_t dollar = notice.find('$');
  ASSERT_NE(dollar, std::string::npos);
  EXPECT_EQ(notice.substr(dollar - 2, 3), "\r\n$");
  EXPECT_EQ(notice.find('\n'), dollar - 1);  // one line

  for (uint8_t k = 0; k < slot_count; ++k) {
    const uint16_t code = word_at(m, image_entry_table_offset + 2u * k);
    // A slot removes its own arguments: no_op has 3 words, so its code is CA 06 00, while a slot
    // without arguments has a plain CB.
    const uint16_t bytes = 2 * slot_info(k).words;
    if (bytes == 0) {
      EXPECT_EQ(m[code], 0xCB) << "slot " << int(k);
    } else {
      EXPECT_EQ(m[code], 0xCA) << "slot " << int(k);
      EXPECT_EQ(word_at(m, code + 1u), bytes) << "slot " << int(k);
    }
  }
  EXPECT_EQ(word_at(m, image_entry_table_offset + 2 * slot_number(Slot::set_xor_mode)),
            word_at(m, image_entry_table_offset + 2 * slot_number(Slot::set_xor_mode_alt)));
}

TEST(DriverImage, RoundTripsThroughTheParser) {
  const MzImage image = build_driver_image();
  const MzImage parsed = MzImage::parse(image.serialize());
  EXPECT_EQ(parsed.module, image.module);
  ASSERT_EQ(parsed.relocations.size(), 1u);
  EXPECT_EQ(parsed.relocations[0].offset, 5);
}

TEST(MzParse, RejectsMalformedFilesWithAReason) {
  const std::vector<uint8_t> good = build_driver_image().serialize();
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "too short"});
  cases.push_back(
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 1000), "truncated"});
  auto bad_sig = good;
  bad_sig[0] = 'X';
  cases.push_back({"signature", bad_sig, "signature"});
  auto bad_reloc = good;
  bad_reloc[0x1C + 2] = 0xFF;  // relocation segment far beyond the module
  bad_reloc[0x1C + 3] = 0xFF;
  cases.push_back({"relocation", bad_reloc, "outside the load module"});
  auto bad_header = good;
  // 0x7FFF paragraphs would make a header of 524272 bytes.
  bad_header[8] = 0xFF;
  bad_header[9] = 0x7F;
  cases.push_back({"header", bad_header, "header size"});
  auto many_relocs = good;
  // 65535 entries of 4 bytes each would need 262140 bytes.
  many_relocs[6] = 0xFF;
  many_relocs[7] = 0xFF;
  cases.push_back({"relocation count", many_relocs, "relocation table"});
  for (const Case& c : cases) {
    try {
      MzImage::parse(c.file);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(MzParse, RandomCorruptionNeverCrashes) {
  const std::vector<uint8_t> good = build_driver_image().serialize();
  std::mt19937 rng(42);
  for (int round = 0; round < 2000; ++round) {
    auto file = good;
    // About half the rounds keep the full length; the others cut the file, possibly to nothing,
    // and then the loop below is skipped to avoid a modulo by zero.
    file.resize(rng() % 2 ? file.size() : rng() % file.size());
    for (int flips = 0; flips < 4 && !file.empty(); ++flips)
      file[rng() % std::min<size_t>(file.size(), 64)] = static_cast<uint8_t>(rng());
    // Damage may go unnoticed, so a normal return passes as well; another exception type would
    // fail the test.
    try {
      MzImage::parse(file);
    } catch (const ImageError&) {
    }
  }
}

}  // namespace
}  // namespace egadrv::host
