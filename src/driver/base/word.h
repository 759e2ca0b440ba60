#pragma once

#include <stdint.h>

namespace egadrv {

// 16-bit words as the driver computes with them. `int` is 32 bits in both
// builds, so an expression of words is worked out in 32 bits; these name the
// places where a result is meant to wrap to 16 bits (modulo 65536), and the
// tests and bounds the driver applies to words.

// Wrap-around arithmetic on signed words: the low 16 bits of the exact
// result. neg16(-32768) and mul16(-32768, -1) are -32768.
constexpr int16_t add16(int16_t a, int16_t b) {
  return static_cast<int16_t>(a + b);
}
constexpr int16_t sub16(int16_t a, int16_t b) {
  return static_cast<int16_t>(a - b);
}
constexpr int16_t neg16(int16_t a) {
  return static_cast<int16_t>(-a);
}
constexpr int16_t mul16(int16_t a, int16_t b) {
  return static_cast<int16_t>(int32_t{a} * b);
}

// The same on unsigned words. The product is formed in 32 unsigned bits:
// two uint16_t promoted to int would overflow it (65535 x 65535).
constexpr uint16_t add16u(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(a + b);
}
constexpr uint16_t sub16u(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(a - b);
}
constexpr uint16_t neg16u(uint16_t a) {
  return static_cast<uint16_t>(0u - a);
}
constexpr uint16_t mul16u(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(uint32_t{a} * b);
}

// Whether v is a signed word's value.
constexpr bool fits16(int32_t v) {
  return v >= -32768 && v <= 32767;
}
// Whether v - r and v + r are both signed words' values, for 0 <= r <= 32767:
// one unsigned comparison of v - r + 32768 against the room between.
constexpr bool fits16_around(int32_t v, int32_t r) {
  return static_cast<uint32_t>(v + 32768 - r) <= static_cast<uint32_t>(65535 - 2 * r);
}

// |v| for the values the driver forms from words (a word, a difference or
// sum of two): worked in 32 bits, so abs32(-32768) is 32768, not a wrapped
// -32768. Not for INT32_MIN, which has no positive int32_t.
constexpr int32_t abs32(int32_t v) {
  return v < 0 ? -v : v;
}
// |v| as an unsigned 32-bit magnitude, exact for every int32_t
// (magnitude(-32768) is 32768): for products and quotients of magnitudes.
constexpr uint32_t magnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// Both arguments of one type: min<int32_t>(word, 0) says where a mixed
// comparison is meant.
template <typename T>
constexpr T min(T a, T b) {
  return a < b ? a : b;
}
template <typename T>
constexpr T max(T a, T b) {
  return a > b ? a : b;
}
// v limited to low..high; low when v < low (even should low exceed high).
template <typename T>
constexpr T clamp(T v, T low, T high) {
  return v < low ? low : (v > high ? high : v);
}
// The signed word nearest to v.
constexpr int16_t saturate16(int32_t v) {
  return static_cast<int16_t>(clamp<int32_t>(v, -32768, 32767));
}

template <typename T>
constexpr void swap_values(T& a, T& b) {
  const T t = a;
  a = b;
  b = t;
}

// A point of two signed words, in whatever coordinates its user says.
struct WordPoint {
  int16_t x;
  int16_t y;
};

}  // namespace egadrv
