#!/usr/bin/env bash
# Installs the Debian packages Fortbreak needs, only those that are missing.
# deps.sh --test: also what only the tests need (clang for the fuzz targets).
# `deps.sh play` adds what only playing needs: the Chinese, Japanese and Korean fonts (the game
# offers those languages; the tests do not need them and skip what would).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev nettle-dev libpcre2-dev
  fonts-noto-core fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
# The test road (deps.sh --test, from test.sh) also builds the fuzz targets: clang and its libFuzzer runtime.
if [ "${1:-}" = "--test" ]; then
  packages+=(clang libclang-rt-dev)
fi
if [ "${1:-}" = "play" ]; then
  packages+=(fonts-noto-cjk)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
