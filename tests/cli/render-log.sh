#!/bin/sh
# render-log.sh TARNELL DRIVER: --log-x and --log-y render the very pixels the
# plot window shows after Ctrl+Shift+L and Ctrl+L, for the view fitted from
# the dialog's first texts and for a typed one; with neither, the pixels of
# the linear axes as ever.
set -u
tarnell=$1
driver=$2
export LC_ALL=C.UTF-8
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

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
picture $T/log-y.png
key Form2 Ctrl+Shift+L
click Form1.BitBtn3
type Form3.Edit3 0
toggle Form3.CheckBox1
type Form3.Edit5 0
toggle Form3.CheckBox2
click Form3.BitBtn1
click Form1.BitBtn2
picture $T/log-xy.png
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
picture $T/typed.png
SCRIPT
"$driver" "$T/same.drive" >"$T/same.out" 2>&1 || fail "the driver failed: $(cat "$T/same.out")"
cat >"$T/same.want" <<EXPECTED
picture $T/linear.png: png 792 573, the canvas exactly
Ctrl+L fits Y; a start of 0 with its end off is fitted by the pass as --log-y does
picture $T/log-y.png: png 792 573, the canvas exactly
picture $T/log-xy.png: png 792 573, the canvas exactly
checked Form3.CheckBox1: true
checked Form3.CheckBox2: false
picture $T/typed.png: png 792 573, the canvas exactly
EXPECTED
diff "$T/same.want" "$T/same.out" || fail "the rendered pictures and the driver's canvas differ"
cmp -s "$T/linear.png" "$T/log-y.png" && fail "--log-y drew the linear picture"

[ $failures = 0 ] && echo "log axes render as the plot window shows them"
[ $failures = 0 ]
