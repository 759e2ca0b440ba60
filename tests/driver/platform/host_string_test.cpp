/*
 * Runs peek_host_string against a fake segment of host memory and checks the bytes copied, the
 * count returned and the exact offsets read. The fake logs each peek, so one read too many fails a
 * case even when the copied text is right.
 */
#include "driver/platform/host_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace egadrv {
namespace {

// One segment of host memory that records every offset peeked.
struct PeekedSegment {
  static constexpr uint16_t segment = 0x3000;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000, 0xEE);
  mutable std::vector<uint16_t> peeked;

  uint8_t peek8(uint16_t seg, uint16_t offset) const {
    EXPECT_EQ(seg, segment);
    peeked.push_back(offset);
    return bytes[offset];
  }
  // The 16-bit offset wraps here too: "ABC" put at 0xFFFE leaves its C at offset 0.
  void put(uint16_t offset, const std::string& text) {
    for (char c : text)
      bytes[offset++] = static_cast<uint8_t>(c);
  }
};

TEST(PeekHostString, CopiesUpToTheZeroOrTheLimitAndReadsNothingBeyond) {
  struct Case {
    uint16_t offset;
    std::string text;  // followed by 0xEE bytes unless it holds a zero
    uint8_t limit;
    std::string copied;
    std::vector<uint16_t> peeked;
  };
  const Case cases[] = {
      {0x100, std::string("AB\0C", 4), 9, "AB", {0x100, 0x101, 0x102}},
      {0x100, "ABCD", 3, "ABC", {0x100, 0x101, 0x102}},
      {0x100, "ABC", 0, "", {}},
      {0x100, std::string("\0A", 2), 5, "", {0x100}},
      {0xFFFE, "ABC", 3, "ABC", {0xFFFE, 0xFFFF, 0x0000}},  // the offset wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    SCOPED_TRACE(c.limit);
    PeekedSegment host;
    host.put(c.offset, c.text);
    // A limit of 255, the largest a uint8_t holds, would still leave to[n] inside the array.
    uint8_t to[256];
    std::fill(std::begin(to), std::end(to), 0x55);
    const uint8_t n = peek_host_string(host, FarPtr{c.offset, PeekedSegment::segment}, c.limit, to);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(to), n), c.copied);
    // A stored terminating zero would fail here, so the returned count is the only mark of the
    // string's end.
    EXPECT_EQ(to[n], 0x55);  // nothing is written past the bytes copied
    EXPECT_EQ(host.peeked, c.peeked);
  }
}

}  // namespace
}  // namespace egadrv
