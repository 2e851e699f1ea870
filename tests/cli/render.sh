#!/bin/sh
# render.sh TARNELL DRIVER: the program's command line as a table of runs,
# each checked for its exit status, its standard error and what it wrote.
# Run from the source folder; $T stands for a scratch folder.
set -u
tarnell=$1
driver=$2
# Numbers as the dialog reads them under a locale with a decimal point.
export LC_ALL=C.UTF-8
T=$(mktemp -d)
trap 'chmod -R u+w "$T"; rm -rf "$T"' EXIT
. "$(dirname "$0")/runs.sh"

# run NAME STATUS STDERR ARG...: tarnell with ARG..., checked as check_run does.
run() {
    name=$1 status=$2 expected=$3
    shift 3
    check_run "$name" "$status" "$expected" "$tarnell" "$@"
}

data=examples/damped.dat
mkdir "$T/readonly" && chmod a-w "$T/readonly"
printf 'old' >"$T/kept.png"
cp "$data" "$T/$(printf 'caf\351').dat" # not valid UTF-8
mkdir "$T/dir.png"

#   name          status  standard error                                                  arguments
run good          0 ''                                                                        --render "$T/good.png" "$data" --columns 1-4 --records 1-3
run axes-svg      0 ''                                                                        --render "$T/axes.svg" "$data" --columns 1-4 --records 1-3 --axes
run axes-png      0 ''                                                                        --render "$T/axes.png" "$data" --columns 1-4 --records 1-3 --axes
run palette       0 ''                                                                        --render "$T/palette.png" "$data" --columns 1-4 --records 1-3 --palette
run upper-case    0 ''                                                                        --render "$T/UPPER.PNG" "$data"
run good-svg      0 ''                                                                        --render "$T/good.svg" "$data" --columns 1-4 --records 1-3
run good-pdf      0 ''                                                                        --render "$T/good.pdf" "$data" --columns 1-4 --records 1-3
run option-equals 0 ''                                                                        --render="$T/equals.png" "$data" --columns=2 --x-zoom=0.5
run file-first    0 ''                                                                        "$data" --records 2 --render "$T/first.png"
run negative      0 ''                                                                        --render "$T/negative.png" "$data" --x-start -100 --y-start -300
run end-ticks     0 ''                                                                        --render "$T/end.png" "$data" --x-zoom abc --x-end 300
run not-utf8      0 ''                                                                        --render "$T/bytes.png" "$T/$(printf 'caf\351').dat"
run out-not-utf8  0 ''                                                                        --render "$T/$(printf 'plot\351').svg" "$data"
run out-folder    1 'tarnell: Cannot write $T/dir.png: Is a directory.'                      --render "$T/dir.png" "$data"
run bad-column    1 "tarnell: 'abc' is not a valid integer value."                            --render "$T/bad-column.png" "$data" --columns abc
run bad-last      1 "tarnell: '2x' is not a valid integer value."                             --render "$T/bad-last.png" "$data" --records 1-2x
run bad-zoom      1 "tarnell: 'zz' is not a valid floating point value."                      --render "$T/bad-zoom.png" "$data" --y-zoom zz
run bad-end       1 "tarnell: '' is not a valid floating point value."                        --render "$T/bad-end.png" "$data" --y-end ''
run overflow      1 "tarnell: Floating point overflow."                                       --render "$T/overflow.png" "$data" --x-zoom 1e39
run kept-on-error 1 "tarnell: 'abc' is not a valid floating point value."                     --render "$T/kept.png" "$data" --x-start abc
run missing-file  1 'tarnell: Cannot read $T/none.dat: No such file or directory.'           --render "$T/missing.png" "$T/none.dat"
run folder-file   1 'tarnell: Cannot read $T: Is a directory.'                                --render "$T/folder.png" "$T"
run no-folder     1 'tarnell: Cannot write $T/no/out.png: No such file or directory.'        --render "$T/no/out.png" "$data"
run under-file    1 'tarnell: Cannot write $T/kept.png/out.png: Not a directory.'            --render "$T/kept.png/out.png" "$data"
# The superuser writes anywhere.
[ "$(id -u)" != 0 ] &&
run read-only     1 'tarnell: Cannot write $T/readonly/out.png: Permission denied.'          --render "$T/readonly/out.png" "$data"
run bad-format    2 "tarnell: the picture's name must end in .png, .svg or .pdf: $T/out.jpg
Try 'tarnell --help' for more information."                                                   --render "$T/out.jpg" "$data"
run unknown       2 "tarnell: unknown option --colour
Try 'tarnell --help' for more information."                                                   --render "$T/unknown.png" "$data" --colour
run no-value      2 "tarnell: option --x-zoom needs a value
Try 'tarnell --help' for more information."                                                   --render "$T/no-value.png" "$data" --x-zoom
run no-file       2 "tarnell: --render needs a FILE to plot
Try 'tarnell --help' for more information."                                                   --render "$T/no-file.png"
run two-files     2 "tarnell: one FILE at most, not 2
Try 'tarnell --help' for more information."                                                   --render "$T/two.png" "$data" "$data"
run twice         2 "tarnell: option --columns given twice
Try 'tarnell --help' for more information."                                                   --render "$T/twice.png" "$data" --columns 1 --columns 2
run no-render     2 "tarnell: option --x-zoom is for --render
Try 'tarnell --help' for more information."                                                   "$data" --x-zoom 2
run flag-value    2 "tarnell: option --axes takes no value
Try 'tarnell --help' for more information."                                                   --render "$T/flag.png" "$data" --axes=yes
run titles-svg    0 ''                                                                        --render "$T/titles.svg" "$data" --columns 1-4 --records 1-3 --title '衰减 <振荡>' --x-label '时间 / s' --y-label 幅度 --legend
run titles-png    0 ''                                                                        --render "$T/titles.png" "$data" --columns 1-4 --records 1-3 --title '衰减 <振荡>' --x-label '时间 / s' --y-label 幅度 --legend
run scale-one     0 ''                                                                        --render "$T/scale1.png" "$data" --columns 1-4 --records 1-3 --scale 1
run scale-two     0 ''                                                                        --render "$T/scale2.png" "$data" --columns 1-4 --records 1-3 --scale 2
run scale-three   0 ''                                                                        --render "$T/scale3.png" "$data" --columns 1-4 --records 1-3 --scale=3 --legend
run scale-pdf     0 ''                                                                        --render "$T/scale.pdf" "$data" --columns 1-4 --records 1-3 --scale 2 --title 衰减
run bad-scale     1 "tarnell: '4' is not a valid scale: 1, 2 or 3."                          --render "$T/bad-scale.png" "$data" --scale 4
run bad-scale0    1 "tarnell: '0' is not a valid scale: 1, 2 or 3."                          --render "$T/bad-scale0.png" "$data" --scale 0
run bad-scalex    1 "tarnell: '2x' is not a valid scale: 1, 2 or 3."                         --render "$T/bad-scalex.svg" "$data" --scale 2x
run bad-scale-e   1 "tarnell: '' is not a valid scale: 1, 2 or 3."                           --render "$T/bad-scale-e.png" "$data" --scale ''
run no-title      2 "tarnell: option --title needs a value
Try 'tarnell --help' for more information."                                                   --render "$T/no-title.png" "$data" --title
run legend-value  2 "tarnell: option --legend takes no value
Try 'tarnell --help' for more information."                                                   --render "$T/legend-value.png" "$data" --legend=yes
run title-alone   2 "tarnell: option --title is for --render
Try 'tarnell --help' for more information."                                                   "$data" --title x
run help          0 ''                                                                        --help
run help-short    0 ''                                                                        -h --bogus

# Written: a PNG of the canvas's size; refused or failed: nothing, and an
# older file of that name untouched.
for name in good UPPER equals first negative end bytes; do
    file=$T/$name.png
    [ "$name" = UPPER ] && file=$T/UPPER.PNG
    [ "$(head -c 8 "$file" 2>/dev/null | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "$name: no PNG written"
done
for name in bad-column bad-last bad-zoom bad-end overflow missing folder out no-value no-file two twice flag \
    bad-scale bad-scale0 bad-scale-e no-title legend-value; do
    [ -e "$T/$name.png" ] && fail "$name: a picture was written"
done
[ -e "$T/bad-scalex.svg" ] && fail "bad-scalex: a picture was written"

# --scale: a PNG of 2 and 3 times the canvas's width and height; 1 is the
# canvas as without it. The titles and the inset's lines are texts of the SVG.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'; }
one=$(size "$T/good.png")
for run in "scale1 1" "scale2 2" "scale3 3"; do
    set -- $run
    want=$(echo "$one" | awk -v s="$2" '{ print $1 * s, $2 * s }')
    [ "$(size "$T/$1.png")" = "$want" ] || fail "$1: a PNG of $(size "$T/$1.png"), expected $want"
done
cmp -s "$T/scale1.png" "$T/good.png" || fail "scale-one: not the PNG written without --scale"
# Qt's generator writes a text in runs of one font each (the Chinese and the
# Latin parts apart), so the texts are read joined.
joined=$(tr -d '\n' <"$T/titles.svg" | grep -o '>[^<>]*</text>' | sed 's/^>//; s|</text>$||' | tr -d '\n')
for text in '衰减 &lt;振荡&gt;' '时间 / s' '幅度' '记录 1，列 1' '记录 3，列 4'; do
    case $joined in *"$text"*) ;; *) fail "titles-svg: no text '$text' in '$joined'" ;; esac
done
[ "$(head -c 5 "$T/scale.pdf")" = %PDF- ] || fail "scale-pdf: no PDF written"
cmp -s "$T/titles.png" "$T/good.png" && fail "titles-png: the PNG shows no titles"
grep -q '^<svg' "$T/good.svg" || fail "good-svg: no SVG written"
[ -s "$T/$(printf 'plot\351').svg" ] || fail "out-not-utf8: nothing under the name's own bytes"
[ "$(head -c 5 "$T/good.pdf")" = %PDF- ] || fail "good-pdf: no PDF written"
# Each curve is one polyline (QSvgGenerator writes the two axis lines as
# polylines too), each marker an ellipse (a circle when its box is square):
# 12 curves of 100 points.
[ "$(grep -c '<polyline' "$T/good.svg")" = $((2 + 12)) ] || fail "good-svg: $(grep -c '<polyline' "$T/good.svg") polylines"
markers=$(grep -c -e '<ellipse' -e '<circle' "$T/good.svg")
[ "$markers" = 1200 ] || fail "good-svg: $markers ellipses"
[ "$(cat "$T/kept.png")" = old ] || fail "kept-on-error: the older file changed"
leftovers=$(find "$T" -name '*.png.*' -o -name '.*png*' | head -1)
[ -z "$leftovers" ] || fail "a temporary file was left behind: $leftovers"
grep -q '^Usage: tarnell \[FILE\]$' "$T/help.out" || fail "--help prints no usage"
cmp -s "$T/help.out" "$T/help-short.out" || fail "-h and --help print different texts"

# The rendered PNG holds the same pixels as the driver's canvas after the same
# edits, and names the view and the file in its texts; the SVG and the PDF,
# opened with Qt and drawn at the canvas's size, look like that canvas.
cat >"$T/same.drive" <<SCRIPT
drop Form1 $data
type Form1.Edit2 1
type Form1.Edit3 4
type Form1.Edit5 3
click Form1.BitBtn2
caption Form2
picture $T/good.png
picture-text Title $T/good.png
picture-text File $T/good.png
picture $T/good.svg
picture $T/good.pdf
picture $T/first.png
key Form2 A
overlay
key Form2 A
key Form2 P
picture $T/palette.png
picture $T/scale.pdf
SCRIPT
"$driver" "$T/same.drive" >"$T/same.out" 2>&1 || fail "the driver failed: $(cat "$T/same.out")"
view=$(sed -n 's/^caption Form2: //p' "$T/same.out")
cat >"$T/same.want" <<EXPECTED
caption Form2: $view
picture $T/good.png: png 792 573, the canvas exactly
picture-text Title $T/good.png: $view
picture-text File $T/good.png: $data
picture $T/good.svg: svg 792 573, like the canvas
picture $T/good.pdf: pdf 792 573, like the canvas
EXPECTED
# A picture of another view (record 2 only) is none of these.
head -n 6 "$T/same.out" | diff "$T/same.want" - || fail "the rendered pictures and the driver's canvas differ"
grep -q "^picture $T/first.png: png 792 573, unlike the canvas" "$T/same.out" ||
    fail "another view's picture: $(grep "first.png" "$T/same.out")"
# --palette is the plot window's key P: the same pixels as the canvas after it.
grep -qxF "picture $T/palette.png: png 792 573, the canvas exactly" "$T/same.out" ||
    fail "--palette: $(grep "palette.png" "$T/same.out")"
grep -q "^picture $T/scale.pdf: pdf 792 573, unlike the canvas" "$T/same.out" ||
    fail "scale-pdf: $(grep "scale.pdf" "$T/same.out")"
# --axes puts the overlay's numbers, those the plot window shows for the view,
# into the picture: the SVG's texts are the label and the tick numbers.
labels=$(sed -n 's/^overlay: on x: \(.*\) y: \(.*\)$/\1 \2/p' "$T/same.out")
[ -n "$labels" ] || fail "--axes: the driver shows no overlay: $(grep '^overlay' "$T/same.out")"
texts=$(tr -d '\n' <"$T/axes.svg" | grep -o '>[^<>]*</text>' | sed 's/^>//; s|</text>$||' | tr '\n' ' ')
[ "$texts" = "X:0 $labels " ] || fail "--axes: the SVG's texts are '$texts', the overlay's 'X:0 $labels '"
texts=$(tr -d '\n' <"$T/good.svg" | grep -o '>[^<>]*</text>' | sed 's/^>//; s|</text>$||' | tr '\n' ' ')
[ "$texts" = "X:0 " ] || fail "without --axes the SVG's texts are '$texts'"
cmp -s "$T/axes.png" "$T/good.png" && fail "--axes: the PNG shows no overlay"

# `tarnell FILE` with a name that is not valid UTF-8, through the driver's own
# start: the file is loaded.
printf 'store\n' >"$T/store.drive"
"$driver" --open "$T/$(printf 'caf\351').dat" "$T/store.drive" >"$T/bytes.out" 2>&1
[ "$(cat "$T/bytes.out")" = "store: 3 100 5" ] || fail "a FILE named in bytes: $(cat "$T/bytes.out")"

# Without --render and without a display: one line and status 1, not Qt's abort.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tarnell" "$data" >"$T/nodisplay.out" 2>&1
status=$?
[ $status = 1 ] || fail "no display: exit status $status, expected 1"
[ "$(wc -l <"$T/nodisplay.out")" = 1 ] && grep -q 'no display.*--render' "$T/nodisplay.out" ||
    fail "no display: $(cat "$T/nodisplay.out")"
# --render needs none, whatever platform the environment asks for.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tarnell" --render "$T/headless.png" "$data" \
    >"$T/headless.out" 2>&1 || fail "--render with no display: $(cat "$T/headless.out")"
[ -s "$T/headless.png" ] || fail "--render with no display wrote nothing"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9876 "$tarnell" >"$T/deaddisplay.out" 2>&1
[ $? = 1 ] && grep -q 'no display' "$T/deaddisplay.out" || fail "a display nobody serves: $(cat "$T/deaddisplay.out")"

# The progress line: on a terminal only (here with no delay), the load, the
# pass and the writing each rewritten in place, the line cleared at the end;
# with standard error a file, nothing at all.
gen=$(dirname "$driver")/tarnell-gen
"$gen" --records 300 --rows 3000 --columns 8 --family noise "$T/big.dat"
TARNELL_PROGRESS_AFTER=0 script -qec "'$tarnell' --render '$T/tty.png' '$T/big.dat' --columns 1-8 --records 1-300" \
    "$T/tty.log" >/dev/null 2>&1 </dev/null || fail "under a terminal: $(cat "$T/tty.log")"
for phase in 正在读取 正在绘图 正在写入; do
    grep -q "tarnell: $phase" "$T/tty.log" || fail "under a terminal: no line of $phase"
done
LC_ALL=C grep -qF "$(printf '\r\033[K')" "$T/tty.log" || fail "under a terminal: the line is never cleared"
[ -s "$T/tty.png" ] || fail "under a terminal: no picture"
TARNELL_PROGRESS_AFTER=0 "$tarnell" --render "$T/quiet.png" "$T/big.dat" 2>"$T/quiet.err"
[ $? = 0 ] && [ ! -s "$T/quiet.err" ] || fail "standard error a file: $(cat "$T/quiet.err")"

# Ctrl+C once the load, and once the pass, is under way (its progress line
# says so): status 130, no picture and no temporary file.
for phase in 正在读取 正在绘图; do
    rm -f "$T/tty.log"
    TARNELL_THREADS=1 TARNELL_PROGRESS_AFTER=0 script -qfec \
        "exec '$tarnell' --render '$T/int.png' '$T/big.dat' --columns 1-8 --records 1-300" "$T/tty.log" \
        >/dev/null 2>&1 </dev/null &
    shell=$!
    for _ in $(seq 200); do grep -q "$phase" "$T/tty.log" 2>/dev/null && break; sleep 0.05; done
    kill -INT "$(pgrep -P $shell)"
    wait $shell
    grep -q "$phase" "$T/tty.log" || fail "Ctrl+C: never saw $phase"
    [ -e "$T/int.png" ] && fail "Ctrl+C during $phase: a picture was written"
    leftovers=$(find "$T" -name 'int.png*' -o -name '.int*' | head -1)
    [ -z "$leftovers" ] || fail "Ctrl+C during $phase: left $leftovers"
done
rm -f "$T/big.dat"

[ $failures = 0 ] && echo "all command-line runs as expected"
[ $failures = 0 ]
