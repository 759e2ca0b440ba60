#!/usr/bin/env bash
# Checks that the driver and the genuine image's own parts use no library
# headers and no floating point, and that each driver folder includes only
# itself and the folders below it. (The build compiles and links all of them
# for the 16-bit real-mode target; see cmake/genuine_image.cmake.)
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Only the compiler's freestanding headers, the driver's own and the
# facts of the adapter and the PC in src/ega and src/pc (which the model
# shares).
bad_includes=$(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include' src/driver src/image src/ega src/pc \
  | grep -v -E '#\s*include\s*(<stdint\.h>|<stddef\.h>|"driver/|"ega/|"pc/)' \
  | grep -v -E '^src/driver/platform/pc_model\.h:' || true)
if [ -n "$bad_includes" ]; then
  echo "driver includes a hosted header:"; echo "$bad_includes"; status=1
fi
floats=$(grep -rn --include='*.h' --include='*.cpp' -E '\b(float|double)\b' src/driver src/image src/ega src/pc || true)
if [ -n "$floats" ]; then
  echo "driver uses floating point:"; echo "$floats"; status=1
fi
# The driver's folders from the ground up; a folder includes only itself and
# the folders below it. shapes, text and cursor stand side by side on one
# level and include none of each other. driver/driver.h, the whole Driver,
# is seen only by the slot-level operations: the .cpp files of shapes, text,
# cursor and frame (raster and state work on their own parts of it), and
# the genuine image's own parts.
level_of() {
  case "$1" in
    base) echo 0 ;; platform) echo 1 ;; interface) echo 2 ;; raster) echo 3 ;; state) echo 4 ;;
    shapes | text | cursor) echo 5 ;; frame) echo 6 ;; *) echo "" ;;
  esac
}
order_faults=""
while IFS= read -r hit; do
  file=${hit%%:*}
  folder=$(echo "$file" | cut -d/ -f3)
  target=$(echo "$hit" | sed -E 's/.*#\s*include\s*"driver\/([^"]*)".*/\1/')
  if [ "$target" = driver.h ]; then
    from=$(level_of "$folder")
    if [ "${file##*.}" != cpp ] || [ -z "$from" ] || [ "$from" -lt 5 ]; then
      order_faults+="$hit (the whole Driver)"$'\n'
    fi
    continue
  fi
  to_folder=${target%%/*}
  from=$(level_of "$folder")
  to=$(level_of "$to_folder")
  if [ -z "$from" ] || [ -z "$to" ]; then
    order_faults+="$hit (not a driver folder)"$'\n'
  elif [ "$to_folder" != "$folder" ] && [ "$to" -ge "$from" ]; then
    order_faults+="$hit ($folder may not include $to_folder)"$'\n'
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s*"driver/' src/driver \
           | grep -v '^src/driver/driver\.h:')
if [ -n "$order_faults" ]; then
  echo "driver folder includes out of order:"; printf '%s' "$order_faults"; status=1
fi

# Every slot function is written from its row in frame/slot_functions.cpp;
# none is written by hand.
hand_written=$(grep -rn --include='*.h' --include='*.cpp' -E '^\s*SlotReturn\s+slot_\w+\s*\(' \
  src/driver src/image | grep -v '^src/driver/interface/slots\.h:' || true)
if [ -n "$hand_written" ]; then
  echo "a slot function written by hand (slot_functions.cpp writes them from the slot list):"
  echo "$hand_written"; status=1
fi
[ $status -eq 0 ] && echo "freestanding: no hosted headers, no floating point; folder includes in order; no hand-written slot functions"
exit $status
