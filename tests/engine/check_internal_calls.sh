#!/usr/bin/env bash
# Calls inside the library reach its own functions directly: none of its PLT slots names a
# function that the library itself defines.
set -euo pipefail
library="$1"
slots=$(readelf -rW "$library" | awk '/JUMP_SLOT/ {print $5}' | sed -E 's/@.*//' | sort -u)
defined=$(nm -D --defined-only "$library" | awk '{print $3}' | sed -E 's/@.*//' | sort -u)
internal=$(comm -12 <(echo "$slots") <(echo "$defined"))
if [ -n "$internal" ]; then
  echo "$internal" | c++filt
  echo "calls to these functions of the library go through its PLT"
  exit 1
fi
echo "no PLT slot for a function of the library ($(echo "$slots" | wc -l) slots, all external)"
