#!/bin/sh
# tools/screenshot.sh BUILD_DIR OUTPUT.png [SCALE]
# Shows the real windows with a plot of examples/damped.dat under Xvfb (with
# openbox for window frames, when installed) and takes a screenshot of the
# screen. SCALE sets QT_SCALE_FACTOR (default 1).
set -eu
build=$1
output=$2
scale=${3:-1}
cd "$(dirname "$0")/.."

. tools/xvfb.sh
scratch=$(mktemp -d)
cleanup() { kill $xvfb 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
start_xvfb $((1280 * scale))x$((1120 * scale)) || { echo "Xvfb did not start" >&2; exit 1; }
if command -v openbox >/dev/null; then DISPLAY=$display openbox >/dev/null 2>&1 & fi
sleep 0.5

cat > "$scratch/show.drive" <<'SCRIPT'
drop Form1 examples/damped.dat
type Form1.Edit3 4
type Form1.Edit5 2
click Form1.BitBtn2
press Form2.Image1 200 150
move Form2.Image1 420 330
sleep 300
echo ready
sleep 4000
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/tools/tarnell-drive" "$scratch/show.drive" \
    > "$scratch/out" 2>&1 &
driver=$!
for _ in $(seq 100); do grep -q ready "$scratch/out" && break; sleep 0.1; done
grep -q ready "$scratch/out" || { cat "$scratch/out" >&2; exit 1; }
DISPLAY=$display import -window root "$output"
# Only the windows: the empty screen around them goes.
convert "$output" -bordercolor black -border 1 -trim +repage "$output"
kill $driver 2>/dev/null || true
wait $driver 2>/dev/null || true
echo "$output"
