#!/bin/sh
# run-monkey.sh DRIVER MONKEY SEEDS STEPS: for each seed, has MONKEY write a
# random script of STEPS user actions (and its data files), runs it through
# DRIVER and fails when the driver crashes, hangs, exits with a status other
# than 0, prints "check: FAILED" or a sanitizer reports anything.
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
    if CHECK_RUN_KEEP="$work" sh "$here/check-run.sh" "$driver" "$work/seed-$seed.drive" "$seconds"; then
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
