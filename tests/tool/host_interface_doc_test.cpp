#include "host_interface/host_interface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "driver/frame/entry_table.h"

namespace egadrv::host_interface {
namespace {

TEST(HostInterfaceDoc, TheCommittedDocumentIsTheGeneratorsOutput) {
  std::ifstream in(std::string(EGADRV_SOURCE_DIR) + "/docs/host-interface.md", std::ios::binary);
  ASSERT_TRUE(in) << "docs/host-interface.md is missing";
  const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(committed == markdown())
      << "docs/host-interface.md is stale: regenerate it with\n"
         "  build/egadrv_host_interface_gen docs/host-interface.md /dev/null";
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
  EXPECT_EQ(include.find("SLOT_SET_XOR_MODE equ 48\n"), std::string::npos);
}

}  // namespace
}  // namespace egadrv::host_interface
