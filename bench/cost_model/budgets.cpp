#include "cost_model/budgets.h"

namespace egadrv::bench {

namespace {

// "before" is each workload's figure when the budgets were set. Fill,
// lines, bitmap text and filled circles may not get worse than that; no_op
// has a limit of its own.
constexpr Budget budgets[] = {
    {"track_flat", 10'000, nullptr, 0, 49'991.01},
    {"track_round", 11'000, nullptr, 0, 53'653.95},
    {"thick_arcs", 14'000, nullptr, 0, 70'342.95},
    {"circles_zoom2", 30'000, nullptr, 0, 55'615.1},
    {"outlined_circles", 8'000, nullptr, 0, 21'874.88},
    {"dashed_lines", 0, "lines", 1.3, 11'757.521},
    {"image_1", 0, "image_0", 3.0, 172'651},
    {"stroke_text", 8'000, nullptr, 0, 18'408.85},
    {"fill", 112'259, nullptr, 0, 112'259},
    {"lines", 2'437.268, nullptr, 0, 2'437.268},
    {"text", 2'783, nullptr, 0, 2'783},
    {"circles", 15'088.49, nullptr, 0, 15'088.49},
    {"no_op", 24, nullptr, 0, 23},
};

}  // namespace

std::span<const Budget> instruction_budgets() {
  return budgets;
}

}  // namespace egadrv::bench
