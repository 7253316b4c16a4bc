#!/usr/bin/env bash
# Runs a built vistrel under a private Xvfb, saves a PNG of its window, then
# closes it with Escape and checks that it ended with status 0.
# Usage: scripts/screenshot.sh VISTREL OUTPUT.png [XDOTOOL-KEY...]
#   The optional keys (xdotool names: Right, End, Next, ...) are tapped
#   before the picture is taken.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vistrel=$1
output=$2
shift 2

work=$(mktemp -d)
xvfb_pid=
viewer_pid=
cleanup() {
    for pid in $viewer_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work/xvfb.log"
export DISPLAY=$xvfb_display

"$vistrel" &
viewer_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vistrel$' | head -n 1)
[ -n "$window" ] || { echo "error: no Vistrel window appeared" >&2; exit 1; }
xdotool windowfocus --sync "$window"
for key in "$@"; do
    xdotool key "$key"
done
sleep 1  # let the keys' frames be drawn
import -window "$window" "$output"

xdotool key Escape
status=0
wait "$viewer_pid" || status=$?
viewer_pid=
if [ "$status" -ne 0 ]; then
    echo "error: vistrel ended with status $status after Escape" >&2
    exit 1
fi
