#!/bin/sh
# hidpi.sh DRIVER: the real windows under Xvfb at scale 1 and 2. The layout in
# logical pixels, the canvas size and what the mouse paints are the same at
# both scales, and at scale 2 each canvas pixel shows as a sharp 2 x 2 block.
# Exit 77 (skipped) when Xvfb cannot start.
set -u
driver=$1
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test 2600x2400

cat > "$scratch/probe.drive" <<'SCRIPT'
drop Form1 tests/scenarios/data/数据 folder/two words.dat
click Form1.BitBtn2
bounds Form1.BitBtn2
bounds Form2.Image1
canvas
press Form2.Image1 100 100
move Form2.Image1 140 130
pixel 100 100
pixel 101 100
pixel 139 129
pixel 10 300
pixel 11 300
echo ready
sleep 3000
SCRIPT

fail=0
for scale in 1 2; do
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$driver" "$scratch/probe.drive" \
        > "$scratch/out$scale" 2>&1 &
    run=$!
    for _ in $(seq 100); do grep -q ready "$scratch/out$scale" && break; sleep 0.1; done
    DISPLAY=$display import -window root "$scratch/shot$scale.png"
    wait $run
done
if ! diff -u "$scratch/out1" "$scratch/out2"; then
    echo "the program differs between scale 1 and scale 2"
    fail=1
fi
grep -q "canvas: 792 573" "$scratch/out2" || { echo "canvas size changed with the scale"; fail=1; }

# Screen pixel of canvas pixel (x, y) at scale 2: the plot window's client area
# starts at logical (397, 450) when no window manager adds a frame.
block() {
    x=$((2 * (397 + $1))); y=$((2 * (450 + $2)))
    for dx in 0 1; do for dy in 0 1; do
        convert "$scratch/shot2.png" -format "%[hex:p{$((x + dx)),$((y + dy))}]\n" info:
    done; done | sort -u
}
# Every pixel the driver read from the canvas must show as a block of that colour.
grep '^pixel ' "$scratch/out2" | while read -r _ x y colour; do
    y=${y%:}
    want=$(echo "$colour" | tr a-f A-F)
    got=$(block "$x" "$y")
    if [ "$got" != "$want" ]; then
        echo "canvas pixel ($x, $y) at scale 2 shows as [$got], expected a sharp block of $want"
        exit 1
    fi
done || fail=1
[ $fail -eq 0 ] && echo "HiDPI: layout, canvas and mouse agree at scale 1 and 2; pixels stay sharp"
exit $fail
