#!/usr/bin/env bash
# Builds KESTRAVO and its Debian package: build/package/kestravo_<version>_<arch>.deb (or under
# $KESTRAVO_BUILD_DIR). Install it with `sudo apt install ./build/package/kestravo_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
