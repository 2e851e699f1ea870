#!/bin/sh
# screen-fit.sh DRIVER SIZE LEFT TOP: in the real windows on a screen of SIZE,
# the plot window's first showing puts its top-left at LEFT TOP (its stored
# place where that fits, else moved inside the screen) and the other windows
# keep their stored places. Exit 77 (skipped) without Xvfb.
set -u
driver=$1
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test "$2"

cat > "$scratch/fit.drive" <<SCRIPT
drop Form1 examples/damped.dat
click Form1.BitBtn2
bounds Form1
bounds Form2
bounds Form2.Image1
click Form1.BitBtn3
bounds Form3
SCRIPT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$scratch/fit.drive" > "$scratch/out" 2> "$scratch/err"
expected="bounds Form1: 295 129 315 57
bounds Form2: $3 $4 792 573
bounds Form2.Image1: 0 0 792 573
bounds Form3: 295 186 317 81"
if [ "$(cat "$scratch/out")" != "$expected" ]; then
    echo "expected:"; echo "$expected"; echo "got:"; cat "$scratch/out" "$scratch/err"; exit 1
fi
echo "on $2 the plot window opens at $3 $4"
