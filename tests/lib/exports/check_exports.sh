#!/usr/bin/env bash
# libtalmiron.so must export exactly the functions declared in talmiron.h: no more, no less.
set -euo pipefail
library=$1
header=$2
declared=$(grep -oE 'AWE_EXPORT[^(]*[[:space:]*]([A-Z][A-Z0-9]*)\(' "$header" | grep -oE '[A-Z][A-Z0-9]*\($' | tr -d '(' | sort)
exported=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWw]$/ || $2 ~ /^[A-Z]$/ {print $3}' | sort -u)
if [ "$declared" != "$exported" ]; then
  echo "exported symbols differ from talmiron.h:"
  diff <(echo "$declared") <(echo "$exported") || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) exports, all declared"
