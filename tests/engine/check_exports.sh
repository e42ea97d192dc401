#!/usr/bin/env bash
# The library exports exactly the functions that corvo.h declares, and nothing else.
set -euo pipefail
library="$1"
header="$2"
declared=$(grep -v '^#' "$header" | grep -oE 'CORVO_API [^(]*\b[A-Za-z_0-9]+\(' | sed -E 's/.*[ *]([A-Za-z_0-9]+)\($/\1/' | sort -u)
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | c++filt | sed -E 's/\(.*//' | sort -u)
if [ "$declared" != "$exported" ]; then
  diff <(echo "$declared") <(echo "$exported") || true
  echo "exports differ from corvo.h"
  exit 1
fi
echo "exports match corvo.h: $(echo "$declared" | wc -l) functions"
