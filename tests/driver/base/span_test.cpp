#include "driver/base/span.h"

#include <gtest/gtest.h>

#include <optional>

namespace egadrv {
namespace {

using Cut = bool (*)(int16_t, int16_t, int16_t, int16_t, Span&);

std::optional<Span> cut(Cut rule, int16_t a, int16_t b, int16_t lo, int16_t hi) {
  Span s{-1, -1};
  if (!rule(a, b, lo, hi, s)) return std::nullopt;
  return s;
}

// The rules side by side over the screen's columns 0..639, where they agree
// and where they part. nullopt: refused.
TEST(SpanCut, EachRuleCutsAndRefusesAsItSays) {
  struct Case {
    const char* name;
    int16_t a, b;
    std::optional<Span> either_order;  // cut_span_to_bounds, cut_span_in_window
    std::optional<Span> ordered;       // cut_ordered_span_in_window
    Span clamped;                      // clamp_span_to_bounds
  };
  const Case cases[] = {
      {"inside", 10, 20, Span{10, 20}, Span{10, 20}, {10, 20}},
      {"reversed", 20, 10, Span{10, 20}, std::nullopt, {10, 20}},
      {"over both bounds", -5, 700, Span{0, 639}, Span{0, 639}, {0, 639}},
      {"reversed over both", 700, -5, Span{0, 639}, std::nullopt, {0, 639}},
      {"left of the bounds", -9, -1, std::nullopt, std::nullopt, {0, 0}},
      {"right of the bounds", 900, 640, std::nullopt, std::nullopt, {639, 639}},
      {"one point at the edge", 639, 639, Span{639, 639}, Span{639, 639}, {639, 639}},
      {"16-bit extremes", -32768, 32767, Span{0, 639}, Span{0, 639}, {0, 639}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cut(cut_span_to_bounds, c.a, c.b, 0, 639), c.either_order);
    EXPECT_EQ(cut(cut_span_in_window, c.a, c.b, 0, 639), c.either_order);
    EXPECT_EQ(cut(cut_ordered_span_in_window, c.a, c.b, 0, 639), c.ordered);
    if (c.a <= c.b) {
      EXPECT_EQ(cut(cut_ordered_span_to_bounds, c.a, c.b, 0, 639), c.ordered);
    }
    EXPECT_EQ(clamp_span_to_bounds(c.a, c.b, 0, 639), c.clamped);
  }
}

// An inverted window (its minimum above its maximum) holds no point: a run
// that spans it passes the tests against each bound on its own, and both
// window rules refuse it all the same.
TEST(SpanCut, AnInvertedWindowHoldsNoPoint) {
  EXPECT_EQ(cut(cut_span_in_window, 0, 100, 60, 40), std::nullopt);
  EXPECT_EQ(cut(cut_span_in_window, 100, 0, 60, 40), std::nullopt);
  EXPECT_EQ(cut(cut_ordered_span_in_window, 0, 100, 60, 40), std::nullopt);
}

}  // namespace
}  // namespace egadrv
