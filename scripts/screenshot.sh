#!/usr/bin/env bash
# Runs a built vistrel under a private Xvfb, saves a PNG of its window, then
# closes it with Escape and checks that it ended with status 0.
# Usage: scripts/screenshot.sh VISTREL OUTPUT.png [XDOTOOL-KEY...]
#   The optional keys (xdotool names: Right, End, Next, ...) are tapped
#   before the picture is taken.
set -euo pipefail

vistrel=$1
output=$2
shift 2

work=$(mktemp -d)
xvfb_pid=
viewer_pid=
cleanup() {
    [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the given descriptor.
exec {display_fd}> "$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "error: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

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
