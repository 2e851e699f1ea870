#!/bin/sh
# tools/screenshot.sh [--plot-tools|--report] BUILD_DIR OUTPUT.png [SCALE]
# Shows the real windows with a plot of examples/damped.dat under Xvfb (with
# openbox for window frames, when installed) and takes a screenshot of the
# screen. SCALE sets QT_SCALE_FACTOR (default 1). Without an option a zoom
# band is being dragged; with --plot-tools the plot window shows its axes,
# grid and live read-out instead, with the legend window beside it; with
# --report 12 curves in the palette with titles, axes and the legend inset,
# and the same plot saved at 2x as Ctrl+S saves it, beside OUTPUT as -2x.png.
set -eu
tools=false report=false
if [ "${1:-}" = --plot-tools ]; then
    tools=true
    shift
elif [ "${1:-}" = --report ]; then
    tools=true report=true
    shift
fi
if [ $# -lt 2 ]; then
    echo "usage: tools/screenshot.sh [--plot-tools|--report] BUILD_DIR OUTPUT.png [SCALE]" >&2
    exit 2
fi
build=$1
output=$2
scale=${3:-1}
cd "$(dirname "$0")/.."

. tools/xvfb.sh
scratch=$(mktemp -d)
cleanup() { kill $xvfb 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
width=1280
# The legend window stands beside the plot window, past the usual screen.
$tools && width=1500
start_xvfb $((width * scale))x$((1120 * scale)) || { echo "Xvfb did not start" >&2; exit 1; }
if command -v openbox >/dev/null; then DISPLAY=$display openbox >/dev/null 2>&1 & fi
sleep 0.5

{
    echo "drop Form1 examples/damped.dat"
    echo "type Form1.Edit3 4"
    echo "type Form1.Edit5 2"
    $report && echo "type Form1.Edit5 3"
    echo "click Form1.BitBtn2"
    if $report; then
        for key in P A Shift+L L T; do echo "key Form2 $key"; done
        echo "type PlotTitles.TitleEdit 衰减振荡"
        echo "type PlotTitles.XTitleEdit 时间 / s"
        echo "type PlotTitles.YTitleEdit 幅度"
        echo "click PlotTitles.OkButton"
        echo "activate Form2"
        echo "save-shown $(realpath -m "${output%.png}-2x.png") 2"
    elif $tools; then
        echo "key Form2 A, G, L"
        echo "hover Form2.Image1 420 330"
    else
        echo "press Form2.Image1 200 150"
        echo "move Form2.Image1 420 330"
    fi
    echo "sleep 300"
    echo "echo ready"
    echo "sleep 4000"
} > "$scratch/show.drive"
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
