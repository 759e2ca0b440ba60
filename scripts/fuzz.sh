#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs them.
#   scripts/fuzz.sh short          a few seconds each, seeded: part of the tests
#   scripts/fuzz.sh long [SECS]    SECS each (default 600) on all cores, growing the
#                                  corpus in fuzz/work/ (see docs/fuzzing.md)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-short}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEGADRV_FUZZ=ON -DEGADRV_SANITIZE=ON -DEGADRV_TESTS=OFF -DEGADRV_BENCHMARKS=OFF >/dev/null
targets=()
for t in slot script; do
  [ -d "fuzz/corpus/${t}s" ] && targets+=("$t")
done
cmake --build "$build_dir" -j "$(nproc)" --target $(printf 'egadrv_%s_fuzzer ' "${targets[@]}")
for t in "${targets[@]}"; do
  fuzzer="$build_dir/egadrv_${t}_fuzzer"
  corpus="fuzz/corpus/${t}s"
  dict=()
  [ -f "fuzz/${t}.dict" ] && dict=(-dict="fuzz/${t}.dict")
  if [ "$mode" = short ]; then
    echo "== $t fuzzer: seeded short run"
    log="$build_dir/${t}-short.log"
    status=0
    # Reads the corpus but adds nothing to it: new inputs go to a scratch folder.
    scratch=$(mktemp -d)
    "$fuzzer" -seed=1 -runs="${FUZZ_RUNS:-20000}" -timeout=10 -max_len=2048 "${dict[@]}" "$scratch" "$corpus" \
      >"$log" 2>&1 || status=$?
    rm -rf "$scratch"
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done|broken promise|ERROR|SUMMARY' "$log" || true
    if [ "$status" -ne 0 ]; then
      echo "$t fuzzer failed (status $status); log: $log"; tail -40 "$log"; exit "$status"
    fi
  else
    work="fuzz/work/${t}s"
    mkdir -p "$work"
    echo "== $t fuzzer: ${2:-600} s on $(nproc) jobs, corpus in $work"
    "$fuzzer" -max_total_time="${2:-600}" -timeout=10 -max_len=2048 -jobs="$(nproc)" -workers="$(nproc)" \
      "${dict[@]}" "$work" "$corpus"
  fi
done
