#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 60) on a working copy of its seed corpus.
# The targets come from a clang build: CXX=clang++ cmake -S . -B build/fuzz && cmake --build build/fuzz
# (FB_FUZZ_BUILD names another build folder). New inputs that find new paths collect in
# BUILD/fuzz-corpus; an input that crashes is written to BUILD/fuzz-crashes and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FB_FUZZ_BUILD:-build/fuzz}
for pair in run:run_loader_fuzz save:save_file_fuzz commands:battle_commands_fuzz; do
  corpus=${pair%%:*}
  exe=$build/fuzz/${pair#*:}
  work=$build/fuzz-corpus/$corpus
  mkdir -p "$work" "$build/fuzz-crashes"
  echo "== ${pair#*:} for ${seconds} s"
  "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-crashes/" "$work" "fuzz/corpus/$corpus"
done
