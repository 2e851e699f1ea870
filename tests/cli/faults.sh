#!/bin/sh
# faults.sh TARNELL DRIVER GEN SANITIZED: the command line against files and
# machines that go wrong under it, as a table of runs as in render.sh: pipes
# and devices for FILE, OUT that is FILE or a link or read-only, long names,
# plots of nothing, long arguments, memory that runs out, a full disk, a file
# cut short while it loads, signals while a picture is written. SANITIZED is 1
# for a sanitizer build, whose shadow memory an address-space limit breaks.
# Run from the source folder; $T stands for a scratch folder.
set -u
tarnell=$1
driver=$2
gen=$3
sanitized=$4
export LC_ALL=C.UTF-8
T=$(mktemp -d)
disk=
trap '[ -n "$disk" ] && umount "$disk"; chmod -R u+w "$T"; rm -rf "$T"' EXIT
. "$(dirname "$0")/runs.sh"
skip() {
    echo "skipped: $*"
}

# Under an address-space limit of about 8 GB: limited COMMAND...
limited="ulimit -v 8000000 && exec \"\$0\" \"\$@\""
kind() {
    stat -c %F "$1" 2>/dev/null
}

data=examples/damped.dat
cp "$data" "$T/d.svg"
ln "$T/d.svg" "$T/hard.svg"
ln -s d.svg "$T/sym.svg"
mkfifo "$T/fifo" "$T/pipe.png"
# A device: a copy of /dev/null where the superuser may make one, else a pipe stands in.
mknod "$T/null" c 1 3 2>/dev/null || mkfifo "$T/null"
mknod "$T/null.png" c 1 3 2>/dev/null || mkfifo "$T/null.png"
printf 'old' >"$T/ro.png" && chmod 444 "$T/ro.png"
printf 'old' >"$T/target.png" && ln -s target.png "$T/link.png"
ln -s made.png "$T/dangling.png"
: >"$T/empty.dat"
n248=$T/$(printf '%0244d' 0).png n255=$T/$(printf '%0251d' 0).png n256=$T/$(printf '%0252d' 0).png
long=$(printf 'x%.0s' $(seq 300)) cut=$(printf 'x%.0s' $(seq 197))... cutOption=--$(printf 'x%.0s' $(seq 195))...

#   name            status  standard error                                                      command
check_run fifo-file       1 'tarnell: Cannot read $T/fifo: not a regular file.'                          "$tarnell" --render "$T/o.png" "$T/fifo"
check_run device-file     1 'tarnell: Cannot read $T/null: not a regular file.'                          "$tarnell" --render "$T/o.png" "$T/null"
check_run same-path       1 'tarnell: Cannot write $T/d.svg: it is the data file $T/d.svg.'              "$tarnell" --render "$T/d.svg" "$T/d.svg"
check_run same-other-path 1 'tarnell: Cannot write $T/./d.svg: it is the data file $T/d.svg.'            "$tarnell" --render "$T/./d.svg" "$T/d.svg"
check_run same-hard-link  1 'tarnell: Cannot write $T/hard.svg: it is the data file $T/d.svg.'           "$tarnell" --render "$T/hard.svg" "$T/d.svg"
check_run same-symlink    1 'tarnell: Cannot write $T/sym.svg: it is the data file $T/d.svg.'            "$tarnell" --render "$T/sym.svg" "$T/d.svg"
check_run read-only-out   1 'tarnell: Cannot write $T/ro.png: Permission denied.'                        "$tarnell" --render "$T/ro.png" "$data"
check_run device-out      1 'tarnell: Cannot write $T/null.png: not a regular file.'                     "$tarnell" --render "$T/null.png" "$data"
check_run pipe-out        1 'tarnell: Cannot write $T/pipe.png: not a regular file.'                     "$tarnell" --render "$T/pipe.png" "$data"
check_run symlink-out     0 ''                                                                             "$tarnell" --render "$T/link.png" "$data"
check_run dangling-out    0 ''                                                                             "$tarnell" --render "$T/dangling.png" "$data"
check_run name-248        0 ''                                                                             "$tarnell" --render "$n248" "$data"
check_run name-255        0 ''                                                                             "$tarnell" --render "$n255" "$data"
check_run name-256        1 "tarnell: Cannot write $n256: File name too long."                             "$tarnell" --render "$n256" "$data"
check_run empty-file      0 'tarnell: nothing plotted: the file holds no records'                         "$tarnell" --render "$T/empty.png" "$T/empty.dat"
check_run records-outside 0 "tarnell: nothing plotted: records 7-9 are outside the file's 3 records"       "$tarnell" --render "$T/records.png" "$data" --records 7-9
check_run columns-outside 0 "tarnell: nothing plotted: column 9 is outside the file's 4 value columns"    "$tarnell" --render "$T/columns.png" "$data" --columns 9
check_run records-none    0 'tarnell: nothing plotted: records 3-1 select none'                           "$tarnell" --render "$T/none.png" "$data" --records 3-1
check_run abscissa        0 ''                                                                             "$tarnell" --render "$T/abscissa.png" "$data" --columns 0
check_run long-value      1 "tarnell: '$cut' is not a valid floating point value."                         "$tarnell" --render "$T/o.png" "$data" --x-zoom "$long"
check_run long-range      1 "tarnell: '$cut' is not a valid integer value."                                "$tarnell" --render "$T/o.png" "$data" --records "1-$long"
check_run long-option     2 "tarnell: unknown option $cutOption
Try 'tarnell --help' for more information."                                                          "$tarnell" --render "$T/o.png" "$data" "--$long=1"
check_run long-out        2 "tarnell: the picture's name must end in .png, .svg or .pdf: $cut
Try 'tarnell --help' for more information."                                                          "$tarnell" --render "$long" "$data"

[ "$(head -c 14 "$T/d.svg")" = "Tarnell sample" ] || fail "the data file was replaced: $(head -c 20 "$T/d.svg")"
[ "$(cat "$T/ro.png")" = old ] && [ "$(stat -c %a "$T/ro.png")" = 444 ] || fail "the read-only OUT changed"
for link in link dangling; do
    [ "$(kind "$T/$link.png")" = "symbolic link" ] || fail "$link.png: now a $(kind "$T/$link.png")"
done
for file in target made empty records columns none abscissa; do
    [ "$(head -c 4 "$T/$file.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "$file.png: no PNG written"
done
[ "$(kind "$T/pipe.png")" = fifo ] || fail "pipe.png: now a $(kind "$T/pipe.png")"
case $(kind "$T/null.png") in "character special file" | fifo) ;; *) fail "null.png: now a $(kind "$T/null.png")" ;; esac
[ -s "$n248" ] && [ -s "$n255" ] || fail "an OUT name of 248 or 255 bytes was not written"

# Memory that runs out loading a file of 100 GB (sparse) whose records need
# more than the address space allows: a failed load, the store kept.
if [ "$sanitized" = 1 ]; then
    skip "out of memory: an address-space limit does not mix with the sanitizers' shadow memory"
elif ! { printf '%116s\r\n   1   2\r\n' "huge" >"$T/huge.dat" && truncate -s 100G "$T/huge.dat"; }; then
    skip "out of memory: no sparse file of 100 GB here"
else
    check_run oom-render 1 'tarnell: Cannot read $T/huge.dat: not enough memory.' \
        sh -c "$limited" "$tarnell" --render "$T/o.png" "$T/huge.dat"
    printf 'drop Form1 %s\nstore\ndrop Form1 %s\nstore\ncaption Form1\n' "$data" "$T/huge.dat" >"$T/oom.drive"
    check_run oom-driver 0 '' sh -c "$limited" "$driver" "$T/oom.drive"
    printf '%s\n' "store: 3 100 5" "error: Tarnell: Cannot read $T/huge.dat: not enough memory." "store: 3 100 5" \
        "caption Form1: 3--4--$data" | diff - "$T/oom-driver.out" || fail "oom-driver: the session did not keep its store"
fi

# A disk that fills: each format fails with the system's reason, keeps the
# older OUT and leaves nothing behind, and so does the driver's save.
mkdir "$T/disk"
if ! mount -t tmpfs -o size=64k tarnell-faults "$T/disk" 2>"$T/mount.err"; then
    skip "full disk: cannot mount a small tmpfs here ($(cat "$T/mount.err")); run as root"
else
    disk=$T/disk
    head -c 49152 /dev/zero >"$disk/filler"
    for format in svg pdf png; do
        printf 'old' >"$disk/o.$format"
        check_run "full-$format" 1 "tarnell: Cannot write \$T/disk/o.$format: No space left on device." \
            "$tarnell" --render "$disk/o.$format" "$data" --columns 1-4 --records 1-3
        [ "$(cat "$disk/o.$format")" = old ] || fail "full-$format: the older OUT changed"
    done
    printf 'drop Form1 %s\nclick Form1.BitBtn2\nsave %s\n' "$data" "$disk/saved.svg" >"$T/save.drive"
    "$driver" "$T/save.drive" >"$T/save.out" 2>&1
    grep -qxF "save $disk/saved.svg: failed" "$T/save.out" || fail "the driver's save on a full disk: $(tail -n 1 "$T/save.out")"
    [ -e "$disk/saved.svg" ] && fail "the driver's save left a part of its picture"
    [ -z "$(ls -A "$disk" | grep -v -e '^o\.' -e '^filler$')" ] || fail "left on the full disk: $(ls -A "$disk")"
    umount "$disk" && disk=
fi

# A file cut short while it loads (by `: > FILE`, as a user rewriting it in
# place does), the damaged kind that maps the whole file: the load fails or
# sees the file before or after, never a crash.
python3 -c "import sys; open(sys.argv[1],'wb').write(b'x'*116+b'\r\n'+b' '*(8<<20)+b'2 2\r\n'+b'   1.00  2.0000e-03\r\n'*100)" \
    "$T/blanks.dat"
statuses=
for delay in 0.01 0.02 0.03 0.04 0.05 0.06 0.08 0.1 0.02 0.04 0.06 0.03; do
    cp "$T/blanks.dat" "$T/live.dat"
    "$tarnell" --render "$T/live.png" "$T/live.dat" 2>"$T/live.err" &
    render=$!
    sleep $delay
    : >"$T/live.dat"
    wait $render
    status=$?
    statuses="$statuses $status"
    [ $status -gt 1 ] && fail "a file cut short while it loads: exit status $status: $(cat "$T/live.err")"
    [ $status = 1 ] && ! grep -qx "tarnell: Cannot read $T/live.dat: changed while it was read." "$T/live.err" &&
        fail "a file cut short while it loads: $(cat "$T/live.err")"
done
echo "cut short while loading, exit statuses:$statuses"

# A signal while the picture is written: the temporary file goes with the
# program, which ends as the signal ends it; no OUT appears. A stale one of an
# earlier end (older than a minute) goes with the next render of that OUT.
"$gen" --records 10 --rows 9999 --columns 2 "$T/big.dat" || fail "tarnell-gen failed"
mkdir "$T/signals"
for signal in INT:2 TERM:15 HUP:1; do
    number=${signal#*:} signal=${signal%:*}
    env --default-signal="$signal" "$tarnell" --render "$T/signals/big.svg" "$T/big.dat" --records 1-10 --columns 1-2 &
    render=$!
    for _ in $(seq 3000); do
        [ -n "$(ls -A "$T/signals")" ] && break
        sleep 0.01
    done
    kill -"$signal" $render
    wait $render
    status=$?
    [ $status = $((128 + number)) ] || fail "SIG$signal while writing: exit status $status"
    [ -z "$(ls -A "$T/signals")" ] || fail "SIG$signal while writing left $(ls -A "$T/signals")"
done
mkdir "$T/stale"
printf 'part' >"$T/stale/.o.png.tarnell-a1B2c3" && touch -d '2 minutes ago' "$T/stale/.o.png.tarnell-a1B2c3"
printf 'part' >"$T/stale/.o.png.tarnell-fresh1"
check_run stale-removed 0 '' "$tarnell" --render "$T/stale/o.png" "$data"
[ "$(ls -A "$T/stale" | tr '\n' ' ')" = ".o.png.tarnell-fresh1 o.png " ] || fail "stale temporaries: $(ls -A "$T/stale")"
rm -f "$T/stale/.o.png.tarnell-fresh1"

leftovers=$(find "$T" -name '.*.tarnell-*' | head -3)
[ -z "$leftovers" ] || fail "temporary files were left behind: $leftovers"
[ $failures = 0 ] && echo "all fault runs as expected"
[ $failures = 0 ]
