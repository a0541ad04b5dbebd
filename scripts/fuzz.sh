#!/usr/bin/env bash
# Builds KESTRAVO and runs every fuzz target at length, each on a corpus of its own that grows from
# the seeds, then prints each target's figures. Not part of the test suite (that runs each target for
# a few seconds).
#   FUZZ_RUNS  executions per target (default 10000000)
#   FUZZ_SECONDS  a time limit per target, in seconds (default none)
#   FUZZ_JOBS  targets run at once (default 4)
#   FUZZ_WORK  where corpora, logs and findings are kept (default build/fuzz)
# Arguments name the targets to run (soundfont_fuzzer ...); without any, all of them run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" >/dev/null
fuzzers=$build/tests/fuzz/clang
seeds=$build/tests/fuzz/corpus
work=${FUZZ_WORK:-$build/fuzz}
runs=${FUZZ_RUNS:-10000000}
jobs=${FUZZ_JOBS:-4}
seconds=${FUZZ_SECONDS:-0}
"$build/bin/fuzz_seeds" "$seeds"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$fuzzers"/*_fuzzer; do
    targets+=("$(basename "$program")")
  done
fi

run_target() {
  local name=$1 place=$work/$1
  mkdir -p "$place/corpus" "$place/findings"
  cp -n "$seeds/$name"/* "$place/corpus/" 2>/dev/null || true
  local start end
  start=$(date +%s)
  "$fuzzers/$name" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$place/findings/" "$place/corpus" >"$place/log" 2>&1 || true
  end=$(date +%s)
  echo $((end - start)) >"$place/seconds"
}
export -f run_target
export fuzzers seeds work runs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'

status=0
printf '%-24s %12s %8s %9s %8s %10s %9s\n' target executions seconds exec/s corpus "corpus KB" findings
for name in "${targets[@]}"; do
  place=$work/$name
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$place/log")
  seconds=$(cat "$place/seconds")
  files=$(find "$place/corpus" -type f | wc -l)
  kilobytes=$(du -sk "$place/corpus" | cut -f1)
  findings=$(find "$place/findings" -type f | wc -l)
  rate=$((${executions:-0} / (seconds > 0 ? seconds : 1)))
  printf '%-24s %12s %8s %9s %8s %10s %9s\n' "$name" "${executions:-?}" "$seconds" "$rate" "$files" "$kilobytes" "$findings"
  [ "$findings" -eq 0 ] || status=1
done
[ $status -eq 0 ] || echo "findings are in $work/<target>/findings; each log says what broke" >&2
exit $status
