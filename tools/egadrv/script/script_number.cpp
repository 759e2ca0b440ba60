/*
 * Converts one bare token to an integer. Both entry points share parse_number_in; parse_number
 * only adds the fixed script range and the folding to 16 bits.
 */
#include "egadrv/script/script_number.h"

#include <string>

#include "egadrv/script/script_text.h"

namespace egadrv::tool {
namespace {

int digit_value(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

int32_t parse_number_in(std::string_view token, Position at, int32_t smallest, int32_t largest) {
  std::string_view digits = token;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  int base = 10;
  // Needs a digit after the prefix: a lone 0x stays decimal and fails at its x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) throw ScriptError(at, "bad number " + quoted_piece(token));
  // Saturates well above the range, so a long run of digits cannot overflow.
  int64_t magnitude = 0;
  for (char c : digits) {
    const int d = digit_value(c, base);
    if (d < 0) throw ScriptError(at, "bad number " + quoted_piece(token));
    // Below 2^40 one more step stays under 2^44, even in base 16. Later digits no longer add to
    // the value but are still checked.
    if (magnitude < (int64_t{1} << 40)) magnitude = magnitude * base + d;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < smallest || value > largest)
    throw ScriptError(at, "number out of range (" + std::to_string(smallest) + " to " +
                              std::to_string(largest) + "): " + quoted_piece(token));
  return static_cast<int32_t>(value);
}

// The cast folds negative numbers into the upper half: -1 gives 65535, and -32768 gives 32768.
uint16_t parse_number(std::string_view token, Position at) {
  return static_cast<uint16_t>(parse_number_in(token, at, kSmallestNumber, kLargestNumber));
}

}  // namespace egadrv::tool
