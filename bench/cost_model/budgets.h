#pragma once

// Instruction budgets of the genuine image, per measured call of a
// workload of the catalogue: either a fixed number of guest instructions or
// a multiple of another workload's figure.

#include <cstdint>
#include <span>

namespace egadrv::bench {

struct Budget {
  const char* workload;
  double instructions;      // per call, or
  const char* relative_to;  // nullptr, or a workload whose per-call figure...
  double factor;            // ...times this is the budget
  double before;            // per call when the budget was set
};

std::span<const Budget> instruction_budgets();

}  // namespace egadrv::bench
