#!/usr/bin/env bash
# Builds KESTRAVO and starts it with the simulated card and the shipped data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
exec "$build/bin/kestravo" "$@"
