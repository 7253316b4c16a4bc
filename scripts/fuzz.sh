#!/usr/bin/env bash
# Builds the libFuzzer target of the camera cache's invariant (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:-60}
ensure_packages "${build_packages[@]}" "${test_packages[@]}" clang libclang-rt-14-dev
cd "$repo_root"
build_preset fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus"
build/fuzz/tests/camera_cache_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$corpus"
