/*
 * Checks the 16-bit arithmetic, range, clamp and swap helpers around the values where a word
 * overflows. Wrapping results are compared with the same operation done in 64 bits and cut to its
 * low word, so the expected value cannot itself overflow. Range and clamp cases carry written-out
 * answers, and the symmetric range check is compared with two plain ones. The tests share no
 * mutable state, so their order does not matter.
 */
#include "driver/base/word.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace egadrv {
namespace {

// Every case is checked against the exact result taken modulo 65536, so a
// helper that saturates, or wraps at some other width, fails the edge rows.
struct SignedCase {
  int16_t a, b;
};
constexpr SignedCase signed_cases[] = {
    {0, 0},      {1, -1},         {32767, 1}, {-32768, -1}, {-32768, -32768}, {32767, 32767},
    {-32768, 1}, {-32768, 32767}, {300, 300}, {-181, 181},  {12345, -23456},  {-1, -1},
};

int16_t low_word(int64_t exact) {
  // Going through uint64_t first makes a negative value wrap modulo 2^64, which leaves its low 16
  // bits right. Exact 32768, from 32767 + 1, is 0x8000 and comes back as -32768.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(exact) & 0xFFFF));
}

TEST(Word, SignedArithmeticWrapsModulo65536) {
  for (const SignedCase& c : signed_cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(add16(c.a, c.b), low_word(int64_t{c.a} + c.b));
    EXPECT_EQ(sub16(c.a, c.b), low_word(int64_t{c.a} - c.b));
    // The row -32768 x -32768 gives 2^30, whose low word is 0.
    EXPECT_EQ(mul16(c.a, c.b), low_word(int64_t{c.a} * c.b));
    EXPECT_EQ(neg16(c.a), low_word(-int64_t{c.a}));
  }
  EXPECT_EQ(add16(32767, 1), -32768);
  EXPECT_EQ(sub16(-32768, 1), 32767);
  EXPECT_EQ(neg16(-32768), -32768);
  EXPECT_EQ(mul16(-32768, -1), -32768);
}

TEST(Word, UnsignedArithmeticWrapsModulo65536) {
  struct Case {
    uint16_t a, b;
  };
  const Case cases[] = {{0, 0}, {65535, 1}, {0, 1}, {65535, 65535}, {256, 256}, {40000, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    // Widening one operand makes the whole expression 64-bit: 40000 + 30000 is 70000, which leaves
    // 4464.
    EXPECT_EQ(add16u(c.a, c.b), (uint64_t{c.a} + c.b) & 0xFFFF);
    EXPECT_EQ(sub16u(c.a, c.b), (uint64_t{c.a} - c.b) & 0xFFFF);
    EXPECT_EQ(mul16u(c.a, c.b), (uint64_t{c.a} * c.b) & 0xFFFF);
    EXPECT_EQ(neg16u(c.a), (0 - uint64_t{c.a}) & 0xFFFF);
  }
  // 65535 x 65535 promoted to int would overflow; the helper stays exact.
  EXPECT_EQ(mul16u(65535, 65535), 1);
}

TEST(Word, RangeAndMagnitudeAtTheEdges) {
  struct Case {
    int32_t v;
    bool fits;
    int32_t abs;
    uint32_t magnitude;
    int16_t saturated;
  };
  const Case cases[] = {
      {0, true, 0, 0, 0},
      {32767, true, 32767, 32767, 32767},
      {32768, false, 32768, 32768, 32767},
      {-32768, true, 32768, 32768, -32768},
      {-32769, false, 32769, 32769, -32768},
      {65535, false, 65535, 65535, 32767},
      {-65535, false, 65535, 65535, -32768},
      {INT32_MAX, false, INT32_MAX, 2147483647u, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(fits16(c.v), c.fits);
    EXPECT_EQ(abs32(c.v), c.abs);
    EXPECT_EQ(magnitude(c.v), c.magnitude);
    EXPECT_EQ(saturate16(c.v), c.saturated);
  }
  // INT32_MIN stays out of the table because each row also runs abs32, and 2147483648 does not fit
  // its int32_t column.
  EXPECT_EQ(magnitude(INT32_MIN), 2147483648u);
  EXPECT_EQ(abs32(int16_t{-32768}), 32768);  // a word's own minimum does not wrap
}

// fits16_around(v, r) is fits16(v - r) && fits16(v + r) over words v and
// every r from 0 to 32767, at and around both limits.
TEST(Word, Fits16AroundIsBothEndsFitting) {
  // For r = 100 the limits are v = -32668 and v = 32667; one step further out, v - r or v + r
  // leaves the word.
  for (int32_t r : {0, 1, 2, 100, 16383, 16384, 32766, 32767})
    for (int32_t v : {-32768, -32767, -32768 + r - 1, -32768 + r, -32768 + r + 1, -1, 0, 1,
                      32767 - r - 1, 32767 - r, 32767 - r + 1, 32766, 32767}) {
      // Some rows fall outside the precondition that v is a word: r = 0 produces -32769 and 32768.
      if (!fits16(v)) continue;
      EXPECT_EQ(fits16_around(v, r), fits16(v - r) && fits16(v + r)) << v << " +- " << r;
    }
}

TEST(Word, ClampMinMaxAndSwap) {
  struct Case {
    int16_t v, low, high, clamped;
  };
  const Case cases[] = {
      {-1, 0, 639, 0},
      {0, 0, 639, 0},
      {639, 0, 639, 639},
      {640, 0, 639, 639},
      {-32768, 0, 349, 0},
      {32767, 0, 349, 349},
      {5, 5, 5, 5},
      {7, 10, 3, 10},  // an inverted range gives low
      {-32768, -32768, 32767, -32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v << " in " << c.low << ".." << c.high);
    EXPECT_EQ(clamp(c.v, c.low, c.high), c.clamped);
  }
  EXPECT_EQ(min<int16_t>(-32768, 32767), -32768);
  EXPECT_EQ(max<int16_t>(-32768, 32767), 32767);
  EXPECT_EQ(min<int32_t>(int16_t{-5}, 0), -5);
  EXPECT_EQ(max<uint16_t>(65535, 0), 65535);

  int16_t a = -32768, b = 7;
  swap_values(a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -32768);
  // Four distinct values show a swap that misses a field or mixes x with y.
  WordPoint p{1, 2}, q{-3, -4};
  swap_values(p, q);
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, -4);
  EXPECT_EQ(q.x, 1);
  EXPECT_EQ(q.y, 2);
}

}  // namespace
}  // namespace egadrv
