#!/bin/sh
# reload-watch.sh TARNELL: the real program on an X server, started as a file
# manager's "Open with" starts it (`tarnell FILE`): the main window shows the
# file's counts; after the file changes, F5 shows the new counts; with Ctrl+R
# the window follows the next change by itself, and the choice is kept in the
# settings file for the next start. The user's settings are left alone (a scratch config folder).
# Exit 77 (skipped) without Xvfb or xdotool.
set -u
program=$1
. "$(dirname "$0")/../../tools/xvfb.sh"
start_desktop_test 1024x768 xdotool
fail() {
    echo "FAIL: $*"
    exit 1
}
data=tests/scenarios/data
cp "$data/startup-168.dat" "$scratch/live.dat"

# wait_title TEXT: until a window's title is TEXT (10 s at most); prints its id.
wait_title() {
    for _ in $(seq 100); do
        found=$(DISPLAY=$display xdotool search --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" "$program" "$scratch/live.dat" \
    >"$scratch/out" 2>&1 &
run=$!
window=$(wait_title "1--1--$scratch/live.dat") || fail "the main window does not show the file: $(cat "$scratch/out")"

cat "$data/watch-record.dat" >>"$scratch/live.dat"
sleep 0.5
DISPLAY=$display xdotool search --name "^1--1--$scratch/live.dat\$" >/dev/null ||
    fail "the window changed before F5"
DISPLAY=$display xdotool windowfocus --sync "$window" key F5
window=$(wait_title "2--1--$scratch/live.dat") || fail "F5 did not show the changed file"

DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+r
sleep 0.3
cat "$data/watch-record.dat" >>"$scratch/live.dat"
wait_title "3--1--$scratch/live.dat" >/dev/null || fail "Ctrl+R: the window did not follow the file"
grep -A1 -x '\[Files\]' "$scratch/config/Tarnell/Tarnell.conf" 2>/dev/null | grep -qx 'Watch=true' ||
    fail "Ctrl+R is not kept: $(cat "$scratch/config/Tarnell/Tarnell.conf" 2>/dev/null)"
kill $run
wait $run 2>/dev/null

# The next start watches from the first: a change is followed with no key.
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" "$program" "$scratch/live.dat" \
    >"$scratch/out" 2>&1 &
run=$!
wait_title "3--1--$scratch/live.dat" >/dev/null || fail "the second start does not show the file"
sleep 0.3
cat "$data/watch-record.dat" >>"$scratch/live.dat"
wait_title "4--1--$scratch/live.dat" >/dev/null || fail "the kept watch did not follow the file"
kill $run
wait $run 2>/dev/null
run=
echo "tarnell FILE opened the file, F5 reloaded it, Ctrl+R followed it and was kept for the next start"
