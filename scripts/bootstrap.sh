#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then
# configures and builds into BUILD_DIR (default: build). Set SANITIZE=1 for
# an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(build-essential cmake ninja-build clang lld llvm libgtest-dev libbenchmark-dev libpng-dev
          pkg-config libunicorn-dev nasm dosbox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$build_dir" -G Ninja -DEGADRV_SANITIZE="$sanitize" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
