// With --image, every call may write only where a call of the driver may;
// a foreign image that writes elsewhere ends the run with an image error.
// The image is the x86 CPU's test image (tests/host/x86_test_image.asm):
// its slot 45 writes one byte wherever it is told, its slot 6 writes
// through its two out-pointers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "egadrv/run/run_script.h"
#include "host/host.h"
#include "host/mz_image.h"

namespace egadrv::tool {
namespace {

std::vector<uint8_t> test_image() {
  std::ifstream in(EGADRV_X86_TEST_IMAGE, std::ios::binary);
  host::MzImage image;
  image.module.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  image.relocations = {{5, 0}};
  return image.serialize();
}

std::string hex(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

TEST(WriteCheck, AForeignImageWritesOnlyWhereACallMay) {
  const std::vector<uint8_t> image = test_image();
  // The tool's host lays the machine out as this one does.
  const host::Host layout(host::CpuKind::x86, image);
  const uint16_t stack = layout.stack_segment(), data = layout.data_segment(),
                 code = layout.load_segment();
  // poke's four words, the segment word highest
  const uint16_t arguments = host::Host::kStackParagraphs * 16 - 8;
  const struct {
    const char* what;
    uint16_t segment, offset;
    const char* region;  // nullptr: allowed
  } cases[] = {
      {"the interrupt vector table", 0x0000, 0x0084, "the interrupt vector table"},
      {"the BIOS data area", 0x0040, 0x0010, "the BIOS data area"},
      {"the host's data", data, 0x0100, "the host's data"},
      {"the caller's arguments", stack, static_cast<uint16_t>(arguments + 6),
       "the caller's stack at or above the arguments"},
      {"the caller's stack below the arguments", stack, 0x0100, nullptr},
      {"the image's own block", code, 0x0010, nullptr},
      {"video memory", 0xA000, 0x0000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.script_name = "s.egs";
    options.image = image;
    options.image_name = "foreign.drv";
    options.cpu = host::CpuKind::x86;
    const std::string script =
        "get_screen_limits _ _\ninvert_rect " + hex(c.segment) + " " + hex(c.offset) + " 0xAA 0\n";
    const ScriptResult r = run_script(script, std::nullopt, options);
    if (!c.region) {
      EXPECT_TRUE(r.ok()) << r.error();
      continue;
    }
    char address[32];
    std::snprintf(address, sizeof address, "%04x:%04x",
                  static_cast<unsigned>(((uint32_t{c.segment} << 4) + c.offset) >> 4),
                  static_cast<unsigned>(c.offset & 0xF));
    EXPECT_EQ(
        r.error().rfind("foreign.drv: slot 45 (invert_rect): wrote " + std::string(address), 0), 0u)
        << r.error();
    EXPECT_NE(r.error().find(std::string("in ") + c.region + ","), std::string::npos) << r.error();
    // The statement before it ran and printed its line.
    EXPECT_EQ(r.output.rfind("get_screen_limits -> max_x=0x027f max_y=0x015d\n", 0), 0u)
        << r.output;
  }
}

// An init that fills in its LoadRequest and also writes the interrupt
// vector table: the quiet handshake, and an `init` statement, end there.
TEST(WriteCheck, AnInitIsHeldToTheSamePlaces) {
  host::MzImage image;
  // push bp; mov bp, sp; push ds; push bx; xor ax, ax; mov ds, ax;
  // mov byte [0084h], 0AAh; lds bx, [bp+6]; mov word [bx], 13;
  // mov word [bx+2], 0; mov [bx+4], cs; pop bx; pop ds; pop bp; mov ax, 2; retf 4
  image.module = {0x55, 0x89, 0xE5, 0x1E, 0x53, 0x31, 0xC0, 0x8E, 0xD8, 0xC6, 0x06, 0x84, 0x00,
                  0xAA, 0xC5, 0x5E, 0x06, 0xC7, 0x07, 0x0D, 0x00, 0xC7, 0x47, 0x02, 0x00, 0x00,
                  0x8C, 0x4F, 0x04, 0x5B, 0x1F, 0x5D, 0xB8, 0x02, 0x00, 0xCA, 0x04, 0x00};
  for (const char* script : {"", "init 0xA55B\n"}) {
    SCOPED_TRACE(script);
    RunOptions options;
    options.script_name = "s.egs";
    options.image = image.serialize();
    options.image_name = "foreign.drv";
    options.cpu = host::CpuKind::x86;
    const ScriptResult r = run_script(script, std::nullopt, options);
    const std::string expected = std::string("foreign.drv: ") + (*script ? "init" : "driver_init") +
                                 ": wrote 0008:0004 (linear 00084), in the interrupt vector table";
    EXPECT_EQ(r.error().rfind(expected, 0), 0u) << r.error();
  }
}

}  // namespace
}  // namespace egadrv::tool
