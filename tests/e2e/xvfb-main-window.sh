#!/bin/sh
# xvfb-main-window.sh TARNELL [SHOT]: starts the real program on a private
# Xvfb display and checks from outside, as a user would see it, that only the
# main window shows, where it is laid out, stays on top, and carries its four
# buttons with legible captions. SHOT (default: xvfb-main-window.png in the
# current folder) keeps the screenshot for a look by eye.
# Exits 77 (skipped) only when no X server can be started.
program=$1
shot=${2:-xvfb-main-window.png}
[ -x "$program" ] || { echo "FAIL: no program at '$program'"; exit 1; }

for tool in Xvfb xwininfo xprop import convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        [ "$tool" = Xvfb ] && { echo "SKIP: Xvfb is not installed"; exit 77; }
        echo "FAIL: $tool is missing (x11-utils, imagemagick)"; exit 1
    }
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    exit 1
}

# A display the server picks itself, so runs side by side never share one
# (a number chosen by looking for free lock files can be taken meanwhile).
. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1024x768 || { echo "SKIP: Xvfb did not start"; exit 77; }
xvfb_pid=$xvfb
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

# The main window is the one mapped window named "Tarnell" (the program's
# group leader shares the name but is never mapped).
window=
tries=0
while [ $tries -lt 100 ]; do
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended on its own"; }
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Tarnell".*/\1/p'); do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && window=$id
    done
    [ -n "$window" ] && break
    sleep 0.1
    tries=$((tries + 1))
done
[ -n "$window" ] || { cat "$work/program.log"; fail "no main window 'Tarnell' mapped within 10 s"; }
sleep 0.5  # let it paint

info=$(xwininfo -id "$window")
value() { echo "$info" | sed -n "s/^ *$1: *//p"; }
left=$(value 'Absolute upper-left X')
top=$(value 'Absolute upper-left Y')
width=$(value 'Width')
height=$(value 'Height')
echo "main window $window at $left,$top size ${width}x$height"
[ "$left,$top" = "295,129" ] || fail "main window at $left,$top, expected 295,129"
[ "${width}x$height" = "315x57" ] || fail "main window client ${width}x$height, expected 315x57"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "main window is not marked to stay on top"

# Only the main window shows at start.
for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) ".*/\1/p'); do
    [ "$id" = "$window" ] && continue
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
        name=$(xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* //p')
        case "$name" in
        *"Qt Selection Owner"*) ;;
        *) fail "another window is showing at start: $name" ;;
        esac
    fi
done

import -window root "$work/root.png" 2>"$work/import.log" || { cat "$work/import.log"; fail "no screenshot"; }
cp "$work/root.png" "$shot" 2>/dev/null && echo "screenshot: $shot"

# Grey level statistics of a region given in the window's client pixels:
# "MEAN MIN UNIQUE-COLOURS", grey levels 0..255.
region() {
    convert "$work/root.png" -crop "$1x$2+$((left + $3))+$((top + $4))" +repage -colorspace Gray \
        -format '%[fx:int(255*mean)] %[fx:int(255*minima)] %k' info:
}
check_face() {  # NAME W H X Y LEAST-MEAN: a light face with dark caption strokes on it
    least=$6
    set -- "$1" $(region "$2" "$3" "$4" "$5")
    echo "$1: mean $2, darkest $3, $4 colours"
    [ "$2" -ge "$least" ] && [ "$2" -le 250 ] || fail "$1 is not a light face (mean grey $2)"
    [ "$3" -le 80 ] || fail "$1 shows no dark caption (darkest grey $3)"
    [ "$4" -ge 10 ] || fail "$1 looks uniform ($4 colours)"
}
check_face 'button 打开' 75 25 152 0 180
check_face 'button 清除' 75 25 240 0 180
check_face 'button 绘图' 75 25 152 32 180
check_face 'button 设置' 75 25 240 32 180
# The labels are mostly glyph.
check_face 'label 横' 12 13 0 0 120
check_face 'label 纵' 12 13 0 32 120
for edit in '16 0' '88 0' '16 32' '88 32'; do
    set -- $edit
    set -- $(region 45 11 $(($1 + 6)) $(($2 + 5)))
    [ "$1" -ge 250 ] || fail "the inside of the edit at $edit is not white (mean grey $1)"
done
# Between the controls the window shows its face colour, not the screen.
set -- $(region 8 8 76 8)
[ "$1" -ge 200 ] && [ "$1" -le 250 ] || fail "the window face between the edits is not light grey (grey $1)"
set -- $(region 20 20 $((-left)) $((-top)))
[ "$1" -le 40 ] || fail "the bare screen is not dark, the picture may be wrong (grey $1)"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the checks"
echo "PASS: the main window with its four buttons is on screen"
