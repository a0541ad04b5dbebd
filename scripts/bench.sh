#!/usr/bin/env bash
# Builds KESTRAVO and runs every benchmark: each program target defined under bench/, found in the
# build's bin folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
status=0
found=0
while IFS= read -r target_dir; do
  name=$(basename "$target_dir" .dir)
  program="$build/bin/$name"
  [ -x "$program" ] || continue
  found=1
  echo "== $name"
  "$program" || { echo "$name failed" >&2; status=1; }
done < <(find "$build/bench" -path '*/CMakeFiles/*.dir' -type d | sort)
if [ "$found" = 0 ]; then
  echo "no benchmarks built in $build/bin" >&2
  exit 1
fi
exit $status
