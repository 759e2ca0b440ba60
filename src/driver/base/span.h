#pragma once

#include <stdint.h>

#include "driver/base/word.h"

namespace egadrv {

// A run of one axis, first <= last, both ends included.
struct Span {
  int16_t first, last;
  friend constexpr bool operator==(const Span&, const Span&) = default;
};

// The ways the driver cuts a run a..b of one axis to bounds lo..hi. They
// differ on purpose, each the rule of its callers, in two respects: whether
// the run's ends may come in either order, and whether the bounds are a
// clip window, which the host may set inverted (lo > hi: a window that holds
// no point), or the screen's, which never are. Each returns false, with
// `out` not to be used, for a run it refuses.

// The screen's bounds, ends already in order: a run wholly outside is
// refused, the rest is cut to lo..hi. The raster rectangles, whose corners
// their callers order.
[[gnu::always_inline]] constexpr bool cut_ordered_span_to_bounds(int16_t a, int16_t b, int16_t lo,
                                                                 int16_t hi, Span& out) {
  if (a > hi || b < lo) return false;
  out = Span{clamp<int16_t>(a, lo, hi), clamp<int16_t>(b, lo, hi)};
  return true;
}

// The screen's bounds, ends in either order: sorted, then as above. A scan
// line's pixels.
[[gnu::always_inline]] constexpr bool cut_span_to_bounds(int16_t a, int16_t b, int16_t lo,
                                                         int16_t hi, Span& out) {
  if (a > b) swap_values(a, b);
  return cut_ordered_span_to_bounds(a, b, lo, hi, out);
}

// The screen's bounds, ends in either order, never refused: each end is
// clamped into lo..hi, so a run wholly outside shrinks to the nearest bound.
// The saved screen area.
[[gnu::always_inline]] constexpr Span clamp_span_to_bounds(int16_t a, int16_t b, int16_t lo,
                                                           int16_t hi) {
  if (b < a) swap_values(a, b);
  return Span{clamp<int16_t>(a, lo, hi), clamp<int16_t>(b, lo, hi)};
}

// A clip window, ends in either order: sorted, refused when it misses the
// window; over an inverted window a run that spans it would pass both tests
// with its cut ends reversed, and is refused too. Axis-parallel lines.
[[gnu::always_inline]] constexpr bool cut_span_in_window(int16_t a, int16_t b, int16_t lo,
                                                         int16_t hi, Span& out) {
  if (a > b) swap_values(a, b);
  if (a > hi || b < lo) return false;
  if (a < lo) a = lo;
  if (b > hi) b = hi;
  if (a > b) return false;
  out = Span{a, b};
  return true;
}

// A clip window, ends that must come in order: reversed ends describe
// nothing and are refused, as is a run that misses the window or spans an
// inverted one. The world rectangles.
[[gnu::always_inline]] constexpr bool cut_ordered_span_in_window(int16_t a, int16_t b, int16_t lo,
                                                                 int16_t hi, Span& out) {
  if (a > b || a > hi || b < lo) return false;
  out = Span{a < lo ? lo : a, b > hi ? hi : b};
  return out.first <= out.last;
}

}  // namespace egadrv
