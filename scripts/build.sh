#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (or $KESTRAVO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DKESTRAVO_WERROR=$werror >/dev/null
cmake --build "$build" -j"$(nproc)"
