#!/usr/bin/env bash
# Builds KESTRAVO and runs every benchmark (the programs bench_* in the build's bin folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
status=0
found=0
for bench in "$build"/bin/bench_*; do
  [ -x "$bench" ] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench" || { echo "$(basename "$bench") failed" >&2; status=1; }
done
if [ "$found" = 0 ]; then
  echo "no benchmarks in $build/bin" >&2
  exit 1
fi
exit $status
