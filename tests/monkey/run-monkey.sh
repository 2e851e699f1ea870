#!/bin/sh
# run-monkey.sh DRIVER MONKEY SEEDS STEPS: for each seed, has MONKEY write a
# random script of STEPS user actions (and its data files), runs it through
# DRIVER and fails when the driver crashes, hangs, exits with a status other
# than 0, prints "check: FAILED" or a sanitizer reports anything. Meanwhile
# another process rewrites the data set's live.dat, which the scripts drop,
# reload and watch.
#
# SEEDS is a list such as "1 2 3", "1,2,3" or a range "1-8". Each seed may take
# MONKEY_TIMEOUT seconds (default: 60 plus 20 ms per step). A failing seed's
# script, data and output are kept in MONKEY_KEEP/seed-N (default:
# /tmp/tarnell-monkey-seed-N) and the command to run it again is printed.
if [ $# -ne 4 ]; then
    echo "usage: run-monkey.sh DRIVER MONKEY SEEDS STEPS" >&2
    exit 2
fi
driver=$1
monkey=$2
seeds=$3
steps=$4
here=$(cd "$(dirname "$0")" && pwd)
seconds=${MONKEY_TIMEOUT:-$((60 + steps / 50))}

case "$seeds" in
*-*)
    first=${seeds%-*}
    last=${seeds#*-}
    seeds=$(seq "$first" "$last")
    ;;
*)
    seeds=$(echo "$seeds" | tr ',' ' ')
    ;;
esac

# Another process rewrites the data set's live.dat while a script runs, the
# ways writers do: in place, by a rename over it, removed and written again,
# briefly cut short, grown, and a file the loader maps whole cut short in
# place (a load may be reading it) and written again; a little apart.
rewrite() {
    i=0
    while :; do
        case $((i % 6)) in
        0) cat "$1/live-a.dat" >"$1/live.dat" ;;
        1) cp "$1/live-b.dat" "$1/live.new" && mv "$1/live.new" "$1/live.dat" ;;
        2) rm -f "$1/live.dat"; sleep 0.05; cat "$1/live-c.dat" >"$1/live.dat" ;;
        3) head -c 300 "$1/live-b.dat" >"$1/live.dat"; sleep 0.02; cat "$1/live-b.dat" >"$1/live.dat" ;;
        4) cat "$1/live-a.dat" >>"$1/live.dat" ;;
        5) cat "$1/live-d.dat" >"$1/live.dat"; sleep 0.$((i % 3 + 1)); : >"$1/live.dat"; sleep 0.01
           cat "$1/live-a.dat" >"$1/live.dat" ;;
        esac
        i=$((i + 1))
        sleep 0.$((i * 7 % 4 + 1))
    done
}

scratch=$(mktemp -d)
keep=${MONKEY_KEEP:-}
failed=0
for seed in $seeds; do
    work="$scratch/seed-$seed"
    mkdir -p "$work"
    if ! "$monkey" --seed "$seed" --steps "$steps" --data "$work/data" > "$work/seed-$seed.drive"; then
        echo "FAIL seed $seed: $monkey could not write its script"
        failed=1
        continue
    fi
    writer=
    if [ -f "$work/data/live-a.dat" ]; then
        rewrite "$work/data" &
        writer=$!
    fi
    CHECK_RUN_KEEP="$work" sh "$here/check-run.sh" "$driver" "$work/seed-$seed.drive" "$seconds"
    passed=$?
    [ -n "$writer" ] && kill "$writer" 2>/dev/null && wait "$writer" 2>/dev/null
    if [ $passed -eq 0 ]; then
        rm -rf "$work"
    else
        failed=1
        target=${keep:+$keep/seed-$seed}
        target=${target:-/tmp/tarnell-monkey-seed-$seed}
        rm -rf "$target"
        mkdir -p "$(dirname "$target")"
        # The script names its data by absolute path: write it again where it is kept.
        mv "$work" "$target"
        "$monkey" --seed "$seed" --steps "$steps" --data "$target/data" > "$target/seed-$seed.drive"
        echo "  kept in $target; again: $driver $target/seed-$seed.drive"
    fi
done
rm -rf "$scratch"
exit $failed
