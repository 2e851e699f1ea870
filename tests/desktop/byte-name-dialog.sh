#!/bin/sh
# byte-name-dialog.sh DRIVER: in the real windows, a file whose name is not
# UTF-8 (bytes 0xB2 0xE2), once dropped, is the name the Open dialog comes up
# with, and confirming it with Return loads that file again (its content is
# changed in between, so the store shows which load it was). Exit 77
# (skipped) without Xvfb or xdotool.
set -u
driver=$1
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test 1280x900 xdotool

name="$scratch/$(printf '\262\342').dat"
cp tests/scenarios/data/zoom-line.dat "$name"
cat > "$scratch/dialog.drive" <<SCRIPT
drop Form1 file://$scratch/%B2%E2.dat
store
echo dropped
sleep 1000
click Form1.BitBtn1
echo asked
sleep 6000
store
caption Form1
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$scratch/dialog.drive" > "$scratch/out" 2> "$scratch/err" &
run=$!
for _ in $(seq 100); do grep -q dropped "$scratch/out" && break; sleep 0.1; done
cp tests/scenarios/data/startup-168.dat "$name"
for _ in $(seq 100); do grep -q asked "$scratch/out" && break; sleep 0.1; done
dialog=
for _ in $(seq 50); do
    dialog=$(DISPLAY=$display xdotool search --name '^打开$' 2>/dev/null | head -1)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { echo "no file dialog"; cat "$scratch/out" "$scratch/err"; exit 1; }
sleep 0.3
DISPLAY=$display xdotool windowfocus --sync "$dialog" key Return
wait $run
run=
shown=$(printf '\357\277\275\357\277\275')
expected="store: 1 5 2
dropped
asked
store: 1 2 2
caption Form1: 1--1--$scratch/$shown.dat"
if [ "$(cat "$scratch/out")" != "$expected" ]; then
    echo "expected:"; echo "$expected"; echo "got:"; cat "$scratch/out" "$scratch/err"; exit 1
fi
echo "the dropped name came back from the dialog as its bytes"
