#!/usr/bin/env bash
# Static checks: clang-format, clang-tidy (with .clang-tidy, warnings are
# errors) over everything the ci preset compiles, and cppcheck.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${test_packages[@]}" clang-format clang-tidy cppcheck
cd "$repo_root"
build_preset ci

echo "clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "clang-tidy"
run-clang-tidy -quiet -p build/ci "$repo_root/(app|math|camera|tests|bench)/" >build/ci/clang-tidy.log 2>&1 || {
    grep -E 'warning:|error:' build/ci/clang-tidy.log >&2 || cat build/ci/clang-tidy.log >&2
    exit 1
}

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++17 --inline-suppr --quiet \
    --error-exitcode=1 --suppress=constParameterCallback -I . app math camera bench
cppcheck --enable=warning,style,performance,portability --std=c++17 --inline-suppr --quiet \
    --error-exitcode=1 --library=googletest -I . -I tests tests
echo "clean"
