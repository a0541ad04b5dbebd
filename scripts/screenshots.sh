#!/usr/bin/env bash
# Renders one PNG per tab of the main window (the Bankmanager tab with a browsed folder of fixture
# sound files and a virtual bank), the SBK information dialog of a fixture bank, the about box
# mid-animation, "Instrument Index", "Update reference to SBK-file" and the browser with the presets
# of TimGM6mb (and FluidR3 where installed), fonts of several banks, the slot map (also with the
# marks of slots that drifted from their upload) and the memory planner, into docs/screenshots/ on Qt's
# offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target kestravo_screenshots kestravo_data
mkdir -p "$root/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$build/bin/kestravo_screenshots" "$root/docs/screenshots"
