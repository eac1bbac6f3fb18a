#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh --test
# CI treats a warning as an error; a local run only shows it (a newer compiler may warn anew).
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
cmake --preset debug -DFB_WERROR="$werror" >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
# The fuzz targets, a few seconds each, where clang is installed.
if command -v clang++ >/dev/null 2>&1; then
  CXX=clang++ CC=clang cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFB_BUILD_TESTS=OFF -DFB_BUILD_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$(nproc)" --target run_loader_fuzz save_file_fuzz battle_commands_fuzz
  bash scripts/fuzz.sh 5
fi
