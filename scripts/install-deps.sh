#!/usr/bin/env bash
# Installs every Debian package that building, running and testing KESTRAVO needs.
# Idempotent: prints nothing and installs nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  librtmidi-dev libasound2-dev libfluidsynth-dev timgm6mb-soundfont
  libsndfile1-dev libsamplerate0-dev
  jackd2 libjack-jackd2-dev
  clang libclang-rt-14-dev clang-tidy clang-format
  python3 awesfx sox
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo available" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
