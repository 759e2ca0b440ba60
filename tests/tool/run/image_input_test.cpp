/*
 * Runs scripts against a driver image handed over as file bytes, and checks that a good image
 * behaves like the built-in driver while a bad one ends in an error text. The bytes come from
 * serializing the built driver image, damaged or not, or from a tiny hand-written module. The
 * error prefix tells the stage: drv.exe: for a fault met while loading or initialising the image,
 * s.egs:line:column: for one met when a statement calls its slot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "driver/interface/slot_id.h"
#include "egadrv/run/run_script.h"
#include "host/image_layout.h"
#include "host/mz_image.h"

namespace egadrv::tool {
namespace {

using Image = std::vector<uint8_t>;
constexpr size_t kHeader = 512;  // the header the image writer uses

Image built_image() {
  return host::build_driver_image().serialize();
}

ScriptResult run_with_image(const Image& image, const std::string& script = "no_op 1 2 3\n") {
  RunOptions options;
  options.script_name = "s.egs";
  options.image = image;
  options.image_name = "drv.exe";
  return run_script(script, ".", options);
}

// Stores the low byte first, as MZ header fields and x86 operands are stored. Both at and at + 1
// must lie inside the image.
void put_word(Image& image, size_t at, uint16_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(ImageInput, TheWrittenImageRunsLikeTheBuiltInOne) {
  const ScriptResult r = run_with_image(built_image(), "init 0xA55B\nno_op 1 2 3\nset_xor_mode\n");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.output, run_script("init 0xA55B\nno_op 1 2 3\nset_xor_mode\n", ".").output);
}

TEST(ImageInput, EachKindOfBadImageIsReported) {
  // Offset of the slot's word within the module, 2 * 18 = 36 bytes into the entry table; adding
  // kHeader turns it into a file offset.
  const uint16_t slot18_entry =
      static_cast<uint16_t>(image_entry_table_offset + 2 * slot_number(Slot::no_op));
  // Offsets below kHeader hit MZ header fields, those from kHeader on the module. The jump case
  // writes 0xFFFD, which is -3, as the operand of the three-byte jump at offset 0, so it lands on
  // itself: 0 + 3 - 3 = 0.
  const struct {
    const char* what;
    std::function<void(Image&)> damage;
    const char* error;
  } cases[] = {
      {"empty", [](Image& i) { i.clear(); }, "drv.exe: image file is too short for an MZ header"},
      {"not MZ", [](Image& i) { i[0] = 'X'; }, "drv.exe: image file does not start with the MZ"},
      {"cut short", [](Image& i) { i.resize(600); }, "drv.exe: image file is truncated"},
      {"no pages", [](Image& i) { put_word(i, 4, 0); }, "drv.exe: MZ header gives an image of no"},
      {"huge relocation table", [](Image& i) { put_word(i, 6, 0xFFFF); },
       "drv.exe: MZ relocation table does not fit"},
      {"relocation outside", [](Image& i) { put_word(i, 0x1C + 2, 0x7000); },
       "drv.exe: MZ relocation 0 points outside"},
      {"entry point", [](Image& i) { put_word(i, 0x14, 3); },
       "drv.exe: image entry point is not 0000:0000"},
      {"jump to itself", [](Image& i) { put_word(i, kHeader + 1, 0xFFFD); },
       "drv.exe: driver_init: jump loop at"},
      {"no init code", [](Image& i) { i[kHeader] = 0x90; }, "drv.exe: driver_init: no driver code"},
      {"entry table", [&](Image& i) { put_word(i, kHeader + slot18_entry, 0x0001); },
       "s.egs:1:1: slot 18 (no_op): no driver code at"},
      {"slot return",
       [](Image& i) { put_word(i, kHeader + slot_code_offset(slot_number(Slot::no_op)) + 1, 4); },
       "s.egs:1:1: slot 18 (no_op): driver code at"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = built_image();
    c.damage(image);
    const ScriptResult r = run_with_image(image);
    EXPECT_FALSE(r.ok());
    // rfind from position 0 can match only at the start, so this compares a prefix and leaves the
    // message's tail free.
    EXPECT_EQ(r.error().rfind(c.error, 0), 0u) << r.error();
  }
}

// An init that returns without interface code 13 refused the handshake:
// nothing of the script runs, and what it printed says why.
TEST(ImageInput, AnInitThatRefusesTheHandshakeIsAnImageError) {
  // The code takes 16 bytes, which puts the text at 0x10, the value loaded into dx. It never fills
  // in the load request.
  host::MzImage refusing;
  // push ds; push cs; pop ds; mov dx, text; mov ah, 9; int 21h; pop ds;
  // xor ax, ax; retf 4; text: "no", CR, LF, "$"
  refusing.module = {0x1E, 0x0E, 0x1F, 0xBA, 0x10, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0x1F,
                     0x31, 0xC0, 0xCA, 0x04, 0x00, 'n',  'o',  '\r', '\n', '$'};
  RunOptions options;
  options.script_name = "s.egs";
  options.image = refusing.serialize();
  options.image_name = "drv.exe";
  options.cpu = host::CpuKind::x86;
  const ScriptResult r = run_script("no_op 1 2 3\n", ".", options);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(),
            "drv.exe: driver_init refused the handshake (interface code 0x0000, not 13): no");
  EXPECT_EQ(r.output, "");
}

TEST(ImageInput, RandomDamageNeverCrashes) {
  // The fixed seed repeats the same damage on every run.
  std::mt19937 random(20240601);
  const Image good = built_image();
  for (int round = 0; round < 300; ++round) {
    Image image = good;
    // Damage the header and the code the host reads, or cut the file.
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f)
      image[random() % (kHeader + 0x200)] = static_cast<uint8_t>(random());
    // The remainder is below the current size, so the file always shrinks and may become empty.
    if (round % 5 == 0) image.resize(random() % image.size());
    const ScriptResult r = run_with_image(image, "init 0xA55B\nno_op 1 2 3\ncall 48\n");
    // Damage can miss everything the script uses, so success is accepted too; a failure must still
    // name the image or the script.
    if (!r.ok()) {
      EXPECT_TRUE(r.error().starts_with("drv.exe: ") || r.error().starts_with("s.egs:"))
          << r.error();
    }
  }
}

}  // namespace
}  // namespace egadrv::tool
