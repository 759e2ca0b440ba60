#include "host_interface/host_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "host/genuine_image.h"
#include "host/host.h"
#include "host_interface/host_guide.h"
#include "host_interface/slot_reference.h"

namespace egadrv::host_interface {
namespace {

std::string read_doc(const std::string& name) {
  std::ifstream in(std::string(EGADRV_SOURCE_DIR) + "/docs/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HostInterfaceDoc, TheCommittedDocumentsAreTheGeneratorsOutput) {
  const struct {
    const char* name;
    std::string generated;
  } docs[] = {{"host-interface.md", markdown()}, {"host-guide.md", host_guide()}};
  for (const auto& doc : docs)
    EXPECT_TRUE(read_doc(doc.name) == doc.generated)
        << "docs/" << doc.name
        << " is stale: regenerate both documents with\n"
           "  build/egadrv_host_interface_gen docs/host-interface.md docs/host-guide.md "
           "/dev/null";
}

// Every slot has one description of substance, under a heading that names
// it, in slot order.
TEST(HostInterfaceDoc, EverySlotHasOneSectionOfSubstanceUnderItsName) {
  const std::string doc = markdown();
  size_t previous = 0;
  for (uint8_t k = 0; k < slot_count; ++k) {
    const char* text = slot_description(k);
    ASSERT_NE(text, nullptr) << "slot " << int(k) << " has no description, or two";
    EXPECT_GE(word_count(text), 40u) << "slot " << int(k);
    const std::string heading = "\n### " + std::to_string(k) + " " + slot_info(k).name + "\n";
    const size_t at = doc.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    EXPECT_GT(at, previous) << heading;
    previous = at;
  }
}

// The descriptions are for hosts: no part of them may reach the image.
TEST(HostInterfaceDoc, NoDescriptionReachesTheGenuineImage) {
  const auto image = host::genuine_image_file();
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  for (uint8_t k = 0; k < slot_count; ++k) {
    const std::string_view start = std::string_view(slot_description(k)).substr(0, 24);
    EXPECT_EQ(bytes.find(start), std::string_view::npos) << "slot " << int(k);
  }
}

TEST(HostInterfaceDoc, TheNasmIncludeGivesEverySlotsArgumentWords) {
  const std::string include = nasm_include();
  size_t table = include.find("%macro SLOT_ARG_WORDS_TABLE 0\n");
  ASSERT_NE(table, std::string::npos);
  for (uint8_t k = 0; k < slot_count; ++k) {
    const std::string row = "        db " + std::to_string(slot_info(k).words) + "   ; " +
                            std::to_string(k) + " " + slot_info(k).name + "\n";
    const size_t at = include.find(row, table);
    ASSERT_NE(at, std::string::npos) << "slot " << int(k);
    table = at + row.size();  // in slot order
  }
  EXPECT_NE(include.find("SLOT_SET_XOR_MODE equ 46\n"), std::string::npos);
  EXPECT_NE(include.find("SLOT_SET_XOR_MODE_ALT equ 48\n"), std::string::npos);
  EXPECT_EQ(include.find("SLOT_SET_XOR_MODE equ 48\n"), std::string::npos);
}

// An argument's offset is where a host that pushed the arguments in order
// finds it: the last one pushed at 0, a far pointer's offset word below its
// segment word.
TEST(HostInterfaceDoc, TheNasmIncludesArgumentOffsetsAreWhereThePushesPutThem) {
  const std::string include = nasm_include();
  const char* const lines[] = {
      "SLOT_OPEN_DISPLAY_ARG_BUFFER equ 6\n",  // far, pushed first, 5 words
      "SLOT_OPEN_DISPLAY_ARG_MAX_ZOOM equ 4\n",
      "SLOT_OPEN_DISPLAY_ARG_ERROR equ 0\n",
      "SLOT_DRAW_IMAGE_REL_ARG_IMAGE equ 14\n",  // 9 words, the pointer first
      "SLOT_DRAW_IMAGE_REL_ARG_ORIENTATION equ 0\n",
      "SLOT_CAPTURE_ROWS_ARG_FIRST equ 6\n",
      "SLOT_THICK_ARC_ARG_CX equ 14\n",
      "ROW_CAPTURE_BYTES_PER_ROW equ 4\n",
      "ROW_CAPTURE_INFO_BYTES equ 6\n",
      "LOAD_REQUEST_SIGNATURE equ 6\n",
  };
  for (const char* line : lines)
    EXPECT_NE(include.find(line), std::string::npos) << line;
}

// The guide's memory table is what the driver takes from DOS: the largest
// free block shrinks by that much when the screen opens, and is whole again
// when it closes.
TEST(HostGuide, OpenDisplayTakesTheParagraphsTheGuideSays) {
  for (uint16_t max_zoom : {1, 4, 16, 52, 100, 0, 103}) {
    host::Host host(host::CpuKind::x86);
    host.init(signature_quiet);
    pcmodel::Dos& dos = host.machine().dos;
    const auto largest = [&dos] { return dos.allocate(0xFFFF).largest; };
    const uint16_t before = largest();
    const FarPtr buffer = host.reserve(2), error = host.reserve(1);
    host.call(Slot::open_display, {buffer, max_zoom, error});
    EXPECT_EQ(host.machine().memory.read8(error.segment, error.offset), 0);
    EXPECT_EQ(before - largest(), open_display_paragraphs(max_zoom)) << "max_zoom " << max_zoom;
    host.call(Slot::close_display);
    EXPECT_EQ(largest(), before) << "max_zoom " << max_zoom;
  }
}

}  // namespace
}  // namespace egadrv::host_interface
