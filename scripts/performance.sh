#!/usr/bin/env bash
# Builds the cost model and regenerates docs/performance.md and
# docs/performance.png from the genuine image of this tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
[ -d "$build_dir" ] || scripts/bootstrap.sh
cmake --build "$build_dir" -j "$(nproc)" --target egadrv_cost_model
"$build_dir/egadrv_cost_model" docs/performance.md docs/performance.png
echo "wrote docs/performance.md and docs/performance.png"
