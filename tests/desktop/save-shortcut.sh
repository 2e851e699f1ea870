#!/bin/sh
# save-shortcut.sh DRIVER [SHOT]: Ctrl+S in the real plot window opens the
# dialog "保存图像" and writes the plot under the name typed: a PNG of the
# canvas's size when the name has no extension, an SVG for .svg; a name that
# cannot be written gives an error box; the window's caption is unchanged.
# SHOT keeps a screenshot of the open dialog. Exit 77 (skipped) without Xvfb
# or xdotool.
set -u
driver=$1
shot=${2:-}
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test 1280x1100 xdotool identify

cat > "$scratch/save.drive" <<'SCRIPT'
drop Form1 examples/damped.dat
click Form1.BitBtn2
activate Form2
caption Form2
echo ready
sleep 12000
caption Form2
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$scratch/save.drive" > "$scratch/out" 2>&1 &
run=$!
for _ in $(seq 100); do grep -q ready "$scratch/out" && break; sleep 0.1; done
window=$(DISPLAY=$display xdotool search --name 'X_START' | head -1)
[ -n "$window" ] || { echo "the plot window is not on screen"; cat "$scratch/out"; exit 1; }

# save_as NAME: Ctrl+S in the plot window, NAME typed into the dialog, Return.
save_as() {
    DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+s
    for _ in $(seq 50); do DISPLAY=$display xdotool search --name '保存图像' >/dev/null && break; sleep 0.1; done
    DISPLAY=$display xdotool search --name '保存图像' >/dev/null || { echo "no dialog 保存图像"; exit 1; }
    sleep 0.3
    if [ -n "$shot" ] && command -v import >/dev/null; then
        DISPLAY=$display import -window root "$shot" 2>/dev/null
        shot=
    fi
    DISPLAY=$display xdotool key ctrl+a type "$1"
    DISPLAY=$display xdotool key Return
    for _ in $(seq 50); do DISPLAY=$display xdotool search --name '保存图像' >/dev/null 2>&1 || break; sleep 0.1; done
}
save_as "$scratch/picture"
for _ in $(seq 50); do [ -s "$scratch/picture.png" ] && break; sleep 0.1; done
save_as "$scratch/vector.svg"
for _ in $(seq 50); do [ -s "$scratch/vector.svg" ] && break; sleep 0.1; done
# A name that cannot be written (its folder is a file) is reported in an error box;
# with no extension it takes the type of the last name saved.
: > "$scratch/file"
save_as "$scratch/file/picture"
wait $run
if ! grep -qxF "error: Tarnell: Cannot write $scratch/file/picture.svg: Not a directory." "$scratch/out"; then
    echo "no error box for an unwritable name:"; cat "$scratch/out"; exit 1
fi
size=$(identify -format '%wx%h' "$scratch/picture.png" 2>/dev/null)
[ "$size" = 792x573 ] || { echo "saved picture is '$size', expected 792x573"; exit 1; }
grep -q '<svg' "$scratch/vector.svg" 2>/dev/null || { echo "no SVG written"; exit 1; }
[ "$(grep -c '<polyline' "$scratch/vector.svg")" = 3 ] || { echo "the SVG holds no axes and curve"; exit 1; }
if [ "$(grep -c '^caption Form2: X_START: 0; Y_START: 0   X_ZOOM: 1; Y_ZOOM: 1$' "$scratch/out")" != 2 ]; then
    echo "the plot window changed:"; cat "$scratch/out"; exit 1
fi
echo "Ctrl+S wrote a 792x573 PNG and an SVG, reported an unwritable name and changed nothing else"
