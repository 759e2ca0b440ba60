#!/usr/bin/env bash
# Fails when any of the genuine image's object files has a string instruction
# in its code: they take ES as a segment, and the platform leaves ES
# pointing at whatever it last reached through a far pointer.
#   check-image-code.sh OBJDUMP OBJECT...
set -euo pipefail
objdump=$1
shift
found=$("$objdump" -d --no-show-raw-insn --triple=i386-unknown-none-code16 "$@" \
  | awk -F'\t' 'NF >= 2 { split($2, word, " "); print word[1] }' \
  | grep -E -x '(rep|repe|repz|repne|repnz|(movs|stos|cmps|scas|lods|ins|outs)[bwlq]?)' \
  | sort | uniq -c || true)
if [ -n "$found" ]; then
  echo "string instructions in the genuine image's code:"
  echo "$found"
  exit 1
fi
