#!/usr/bin/env bash
# Sets up what is missing, builds, runs every test, then a short seeded run
# of each fuzzer (clang, ASan + UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh short
fi
