#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target fortbreak -j "$(nproc)"
exec ./build/release/app/fortbreak "$@"
