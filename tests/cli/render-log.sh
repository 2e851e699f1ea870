#!/bin/sh
# render-log.sh TARNELL DRIVER: --log-x and --log-y render the very pixels the
# plot window shows (its overlay included) after Ctrl+Shift+L and Ctrl+L, for the view fitted from
# the dialog's first texts and for a typed one; with neither, the pixels of
# the linear axes as ever.
set -u
tarnell=$1
driver=$2
export LC_ALL=C.UTF-8
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/runs.sh"

data=tests/scenarios/data/log-decay.dat
# The palette: the same colours whichever pass it is.
sel="--columns 1-3 --records 1-2 --palette"
"$tarnell" --render "$T/log-y.png" "$data" $sel --log-y || fail "--log-y"
"$tarnell" --render "$T/log-xy.png" "$data" $sel --log-x --log-y || fail "--log-x --log-y"
"$tarnell" --render "$T/typed.png" "$data" $sel --log-x --x-start 2 --x-end 500 --y-start 100 --y-zoom 0.5 ||
    fail "--log-x with a typed view"
"$tarnell" --render "$T/linear.png" "$data" $sel || fail "linear"
cat >"$T/same.drive" <<SCRIPT
drop Form1 $data
type Form1.Edit3 3
type Form1.Edit5 2
click Form1.BitBtn2
key Form2 P
picture $T/linear.png
echo Ctrl+L fits Y; a start of 0 with its end off is fitted by the pass as --log-y does
key Form2 Ctrl+L
click Form1.BitBtn3
type Form3.Edit5 0
toggle Form3.CheckBox2
click Form3.BitBtn1
click Form1.BitBtn2
save-shown $T/shown-log-y.png 1
key Form2 Ctrl+Shift+L
click Form1.BitBtn3
type Form3.Edit3 0
toggle Form3.CheckBox1
type Form3.Edit5 0
toggle Form3.CheckBox2
click Form3.BitBtn1
click Form1.BitBtn2
save-shown $T/shown-log-xy.png 1
key Form2 Ctrl+L
click Form1.BitBtn3
toggle Form3.CheckBox2
type Form3.Edit3 2
type Form3.Edit4 500
type Form3.Edit5 100
type Form3.Edit2 0.5
click Form3.BitBtn1
click Form1.BitBtn2
checked Form3.CheckBox1
checked Form3.CheckBox2
save-shown $T/shown-typed.png 1
SCRIPT
"$driver" "$T/same.drive" >"$T/same.out" 2>&1 || fail "the driver failed: $(cat "$T/same.out")"
cat >"$T/same.want" <<EXPECTED
picture $T/linear.png: png 792 573, the canvas exactly
Ctrl+L fits Y; a start of 0 with its end off is fitted by the pass as --log-y does
save-shown $T/shown-log-y.png 1: $T/shown-log-y.png
save-shown $T/shown-log-xy.png 1: $T/shown-log-xy.png
checked Form3.CheckBox1: true
checked Form3.CheckBox2: false
save-shown $T/shown-typed.png 1: $T/shown-typed.png
EXPECTED
diff "$T/same.want" "$T/same.out" || fail "the driver's run differs"
# On a log axis the overlay tells what it left out, so a PNG holds the
# picture as shown: the render's pixels against the window's, every one.
for name in log-y log-xy typed; do
    differ=$(compare -metric AE "$T/$name.png" "$T/shown-$name.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "$name: the render and the plot window as shown differ in $differ pixels"
done
cmp -s "$T/linear.png" "$T/log-y.png" && fail "--log-y drew the linear picture"

[ $failures = 0 ] && echo "log axes render as the plot window shows them"
[ $failures = 0 ]
