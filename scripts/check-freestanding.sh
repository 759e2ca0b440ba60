#!/usr/bin/env bash
# Checks that the driver and the genuine image's own parts use no library
# headers and no floating point. (The build compiles and links all of them
# for the 16-bit real-mode target; see cmake/genuine_image.cmake.)
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Only the compiler's freestanding headers, the driver's own and the
# adapter's facts in src/ega (which the model shares).
bad_includes=$(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include' src/driver src/image src/ega \
  | grep -v -E '#\s*include\s*(<stdint\.h>|<stddef\.h>|"driver/|"ega/)' \
  | grep -v -E '^src/driver/platform/pc_model\.h:' || true)
if [ -n "$bad_includes" ]; then
  echo "driver includes a hosted header:"; echo "$bad_includes"; status=1
fi
floats=$(grep -rn --include='*.h' --include='*.cpp' -E '\b(float|double)\b' src/driver src/image src/ega || true)
if [ -n "$floats" ]; then
  echo "driver uses floating point:"; echo "$floats"; status=1
fi
[ $status -eq 0 ] && echo "freestanding: no hosted headers, no floating point"
exit $status
