#!/usr/bin/env bash
# Installs what the program needs, builds it and runs it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}"
cd "$repo_root"
build_preset dev
echo "Built the math and camera libraries; there is no viewer to open yet."
