#!/bin/sh
# save-shortcut.sh DRIVER: Ctrl+S in the real plot window asks for a file name
# and writes the canvas as a PNG of the canvas's size, or shows an error box
# when the name cannot be written; the window's caption is unchanged. Exit 77
# (skipped) without Xvfb or xdotool.
set -u
driver=$1
for tool in Xvfb xdotool identify; do
    command -v $tool >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
scratch=$(mktemp -d)
trap 'kill $xvfb $run 2>/dev/null; rm -rf "$scratch"' EXIT
run=
. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1280x1100 || { echo "Xvfb did not start: skipped"; exit 77; }

cat > "$scratch/save.drive" <<'SCRIPT'
drop Form1 examples/damped.dat
click Form1.BitBtn2
activate Form2
caption Form2
echo ready
sleep 8000
caption Form2
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$scratch/save.drive" > "$scratch/out" 2>&1 &
run=$!
for _ in $(seq 100); do grep -q ready "$scratch/out" && break; sleep 0.1; done
window=$(DISPLAY=$display xdotool search --name 'X_START' | head -1)
[ -n "$window" ] || { echo "the plot window is not on screen"; cat "$scratch/out"; exit 1; }
DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+s
for _ in $(seq 50); do DISPLAY=$display xdotool search --name 'Save picture' >/dev/null && break; sleep 0.1; done
DISPLAY=$display xdotool search --name 'Save picture' >/dev/null || { echo "no save dialog"; exit 1; }
sleep 0.3
DISPLAY=$display xdotool key ctrl+a type "$scratch/picture"
DISPLAY=$display xdotool key Return
for _ in $(seq 50); do [ -s "$scratch/picture.png" ] && break; sleep 0.1; done
# A name that cannot be written (its folder is a file) is reported in an error box.
: > "$scratch/file"
DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+s
for _ in $(seq 50); do DISPLAY=$display xdotool search --name 'Save picture' >/dev/null && break; sleep 0.1; done
sleep 0.3
DISPLAY=$display xdotool key ctrl+a type "$scratch/file/picture"
DISPLAY=$display xdotool key Return
wait $run
if ! grep -qxF "error: Tarnell: Cannot write $scratch/file/picture.png." "$scratch/out"; then
    echo "no error box for an unwritable name:"; cat "$scratch/out"; exit 1
fi
size=$(identify -format '%wx%h' "$scratch/picture.png" 2>/dev/null)
[ "$size" = 792x573 ] || { echo "saved picture is '$size', expected 792x573"; exit 1; }
if [ "$(grep -c '^caption Form2: X_START: 0; Y_START: 0   X_ZOOM: 1; Y_ZOOM: 1$' "$scratch/out")" != 2 ]; then
    echo "the plot window changed:"; cat "$scratch/out"; exit 1
fi
echo "Ctrl+S wrote a 792x573 PNG, reported an unwritable name and changed nothing else"
