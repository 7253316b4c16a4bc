#!/usr/bin/env bash
# Installs what the viewer needs, builds it and runs it. Without a display
# (no DISPLAY, as over SSH), it runs the viewer under a private Xvfb for a
# moment instead and saves a picture of its window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The dev preset also configures the tests and benchmarks: their packages come too.
packages=("${build_packages[@]}" "${test_packages[@]}")
[ -z "${DISPLAY:-}" ] && packages+=("${screenshot_packages[@]}")
ensure_packages "${packages[@]}"

cd "$repo_root"
build_preset dev
vistrel=build/dev/app/vistrel

if [ -n "${DISPLAY:-}" ]; then
    exec "$vistrel"
fi
echo "No display (DISPLAY is unset): running the viewer under a private Xvfb for a moment."
picture=$repo_root/build/dev/vistrel.png
scripts/screenshot.sh "$vistrel" "$picture"
echo "It ran and closed normally; its window is in $picture"
