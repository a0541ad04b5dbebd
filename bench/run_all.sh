#!/usr/bin/env bash
# Runs, one after another, every benchmark that measures an anchor in the same run (a peer program,
# a library alone, a reference file) and prints each one's whole output, then a summary of the lines
# that carry a ratio or an anchor. It builds nothing: build first (scripts/build.sh). A benchmark
# whose peer or font is absent skips itself and says why; a program not built is named as skipped.
# The machine's load is printed before and after each benchmark, since a loaded machine moves both
# sides of a ratio but not always equally.
#   bench/run_all.sh                      (the build in build/, or $KESTRAVO_BUILD_DIR)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${KESTRAVO_BUILD_DIR:-$root/build}/bin

# program, arguments, anchor
benchmarks=(
    "bench_bank_zero_load||fluidsynth -ni until its prompt, same font"
    "bench_sf2_export_peer||polyphone -1 SF2 -> SF2 of the same font"
    "bench_bank_file||Python configparser write + fsync + replace"
    "bench_profile||Python configparser reading the same file"
    "bench_start_window|11|qsynth with the same font, until its window maps"
    "bench_card_synth||libfluidsynth alone, same bank, settings and events"
    "bench_song_render||fluidsynth -F, same font and song"
    "bench_jack_latency||fluidsynth -a jack -m jack, same font"
    "bench_browser||find -iname over the same tree"
    "bench_soundfont_conversion||sox (remix 1, downsample 4) and cat of the same WAV file"
    "bench_soundfont_listing||the same listing with 1 MB of samples"
    "bench_sample_memory||the distinct samples' sizes, walked from the font's tables"
)

load() { cut -d' ' -f1-3 /proc/loadavg; }

summary=()
status=0
echo "machine: $(nproc) cores, load average $(load) at $(date -u +%H:%M:%S) UTC"
for entry in "${benchmarks[@]}"; do
    IFS='|' read -r name arguments anchor <<<"$entry"
    echo
    echo "== $name (anchor: $anchor)"
    program="$bin/$name"
    if [ ! -x "$program" ]; then
        echo "skipped: $program is not built (run scripts/build.sh)"
        summary+=("$name: skipped, not built")
        continue
    fi
    echo "load average before: $(load)"
    started=$SECONDS
    # shellcheck disable=SC2086 # the arguments are words
    output=$("$program" $arguments 2>&1)
    code=$?
    echo "$output"
    echo "load average after: $(load); took $((SECONDS - started)) s; exit $code"
    if [ $code -ne 0 ]; then
        status=1
        summary+=("$name: FAILED (exit $code)")
        continue
    fi
    # The lines that state a ratio, an anchor or a skip, as the benchmark printed them.
    while IFS= read -r line; do
        summary+=("$name: $line")
    done < <(grep -iE '\bratio|floor|anchor|against|[0-9.]+x\b|skipped| / [a-z]+: [0-9.]|^ListPresets/' <<<"$output" |
        grep -vE '^round [0-9]+:' | sed 's/^ *//')
done

echo
echo "== summary: every ratio with its anchor (load average now $(load))"
printf '%s\n' "${summary[@]}"
exit $status
