#!/usr/bin/env bash
# Compiles every driver source for the 16-bit real-mode target, freestanding,
# as the genuine MS-DOS image will be built, and checks that the driver uses
# no library headers and no floating point. Compile only: nothing is linked.
set -euo pipefail
cd "$(dirname "$0")/.."
CXX16=${CXX16:-clang++}
flags=(--target=i386-unknown-none-code16 -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti
       -std=c++20 -O2 -Wall -Wextra -Werror -DEGADRV_PLATFORM_DOS16 -Isrc)
status=0

# Only the compiler's freestanding headers and the driver's own.
bad_includes=$(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include' src/driver \
  | grep -v -E '#\s*include\s*(<stdint\.h>|<stddef\.h>|"driver/)' \
  | grep -v -E '^src/driver/platform/pc_model\.h:' || true)
if [ -n "$bad_includes" ]; then
  echo "driver includes a hosted header:"; echo "$bad_includes"; status=1
fi
floats=$(grep -rn --include='*.h' --include='*.cpp' -E '\b(float|double)\b' src/driver || true)
if [ -n "$floats" ]; then
  echo "driver uses floating point:"; echo "$floats"; status=1
fi

count=0
while IFS= read -r -d '' source; do
  if ! "$CXX16" "${flags[@]}" -c "$source" -o /dev/null; then
    echo "16-bit compile failed: $source"; status=1
  fi
  count=$((count + 1))
done < <(find src/driver -name '*.cpp' -print0 | sort -z)
echo "16-bit freestanding compile: $count driver sources checked"
exit $status
