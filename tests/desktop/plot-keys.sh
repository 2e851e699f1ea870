#!/bin/sh
# plot-keys.sh DRIVER: real X key presses and wheel turns in the plot window:
# A shows the axes (a grab is kept for a look), Home fits and Alt+Left brings
# back the caption before it, the wheel changes the view. Exit 77 (skipped)
# without Xvfb or xdotool.
set -u
driver=$1
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test 1280x1100 xdotool

cat > "$scratch/keys.drive" <<SCRIPT
drop Form1 examples/damped.dat
type Form1.Edit3 4
click Form1.BitBtn2
activate Form2
caption Form2
echo step1
sleep 2500
overlay
grab Form2 $scratch/axes.png
echo step2
sleep 2500
caption Form2
echo step3
sleep 2500
caption Form2
echo step4
sleep 2500
caption Form2
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$scratch/keys.drive" > "$scratch/out" 2>&1 &
run=$!
step() {
    for _ in $(seq 100); do grep -q "^$1\$" "$scratch/out" && return 0; sleep 0.1; done
    echo "the driver did not reach $1:"; cat "$scratch/out"; exit 1
}
step step1
window=$(DISPLAY=$display xdotool search --name 'X_START' | head -1)
[ -n "$window" ] || { echo "the plot window is not on screen"; cat "$scratch/out"; exit 1; }
DISPLAY=$display xdotool windowfocus --sync "$window" key a
step step2
DISPLAY=$display xdotool windowfocus --sync "$window" key Home
step step3
DISPLAY=$display xdotool windowfocus --sync "$window" key alt+Left
step step4
DISPLAY=$display xdotool mousemove --window "$window" 300 300 click 4
wait $run
captions=$(grep '^caption Form2: ' "$scratch/out")
first=$(echo "$captions" | sed -n 1p)
fitted=$(echo "$captions" | sed -n 2p)
back=$(echo "$captions" | sed -n 3p)
wheeled=$(echo "$captions" | sed -n 4p)
grep -q '^overlay: on x: [-0-9]' "$scratch/out" || { echo "A did not show the axes:"; cat "$scratch/out"; exit 1; }
[ -s "$scratch/axes.png" ] || { echo "no grab of the plot window"; exit 1; }
[ "$fitted" != "$first" ] || { echo "Home did not fit: $fitted"; exit 1; }
[ "$back" = "$first" ] || { echo "Alt+Left gave '$back', not '$first'"; exit 1; }
[ -n "$wheeled" ] && [ "$wheeled" != "$back" ] || { echo "the wheel did not change the view"; cat "$scratch/out"; exit 1; }
[ -n "${TARNELL_KEEP_GRAB:-}" ] && cp "$scratch/axes.png" "$TARNELL_KEEP_GRAB"
echo "A showed the axes, Home fitted, Alt+Left went back, the wheel zoomed"
