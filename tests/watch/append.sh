#!/bin/sh
# append.sh DRIVER GEN: Ctrl+R while another process appends records to the
# file, each record in two writes a little apart, as a measurement would. The
# store must grow record by record (every count from 1 to the last, in order),
# never show a half-written record, and end with the whole file loaded.
set -u
driver=$1
gen=$2
T=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill $writer 2>/dev/null; rm -rf "$T"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
records=6
"$gen" --records $records --rows 50 --columns 2 --seed 7 "$T/full.dat" || fail "tarnell-gen failed"
# 50 rows of an abscissa and two values: 50 x 33 bytes a record, 34 between.
body=$((50 * 33))
stride=$((body + 34))
head -c $((126 + body)) "$T/full.dat" >"$T/live.dat"

{
    echo "drop Form1 $T/live.dat"
    echo "key Form1 Ctrl+R"
    echo "echo watching"
    for _ in $(seq 80); do
        echo "sleep 100"
        echo "store"
    done
    echo "check"
    echo "caption Form1"
    echo "sample $((records - 1)) 49 2"
} >"$T/watch.drive"
"$driver" "$T/watch.drive" >"$T/out" 2>&1 &
run=$!
for _ in $(seq 100); do grep -q watching "$T/out" && break; sleep 0.05; done

# The other process: each further record in two halves 50 ms apart, then a
# pause, which is when the watch may load it.
(
    for k in $(seq 2 $records); do
        start=$((126 + body + (k - 2) * stride))
        tail -c +$((start + 1)) "$T/full.dat" | head -c $((stride / 2)) >>"$T/live.dat"
        sleep 0.05
        tail -c +$((start + stride / 2 + 1)) "$T/full.dat" | head -c $((stride - stride / 2)) >>"$T/live.dat"
        sleep 0.9
    done
) &
writer=$!
wait $writer
writer=
wait $run || fail "the driver failed: $(tail -n 5 "$T/out")"
cmp -s "$T/live.dat" "$T/full.dat" || fail "the writer did not write the whole file"

counts=$(sed -n 's/^store: \([0-9-]*\) .*/\1/p' "$T/out" | uniq | tr '\n' ' ')
[ "$counts" = "$(seq -s ' ' 1 $records) " ] || fail "the store's records went $counts, expected 1 to $records in order"
grep -qx "check: ok" "$T/out" || fail "$(grep '^check' "$T/out")"
grep -qx "caption Form1: $records--2--$T/live.dat" "$T/out" || fail "$(grep '^caption' "$T/out")"
# The last value of the last record, as the whole file gives it.
printf 'drop Form1 %s\nsample %d 49 2\n' "$T/full.dat" $((records - 1)) >"$T/full.drive"
want=$("$driver" "$T/full.drive" | sed 's/.*: //')
grep -qx "sample $((records - 1)) 49 2: $want" "$T/out" || fail "the last record differs: $(grep '^sample' "$T/out"), whole file $want"
echo "the watch followed $records records appended in halves, one by one"
