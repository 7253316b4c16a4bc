#!/usr/bin/env bash
# Installs what the tests need, builds, and runs the whole suite.
# Usage: scripts/test.sh [preset]   (default: ci when CI=true, else dev)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

preset=${1:-$([ "${CI:-}" = true ] && echo ci || echo dev)}
packages=("${build_packages[@]}" "${test_packages[@]}")
case $preset in
    clang) packages+=(clang) ;;
    asan | fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac
ensure_packages "${packages[@]}"

cd "$repo_root"
build_preset "$preset"
ctest --preset "$preset"
