#!/bin/sh
# run-tsan.sh DRIVER [SCRIPT...]: runs driver scripts (default: every
# tests/monkey/tsan/*.drive) through DRIVER, a tarnell-drive built with
# -fsanitize=thread, and fails on any ThreadSanitizer report, a failed check,
# a crash, a hang or an exit status other than 0. Builds nothing.
#
# The scripts name their data files as $TMP/NAME; this script writes them into
# a scratch folder first: wide.dat (thousands of short records, which the
# loader splits among threads), many.dat (many curves, so that a plot pass
# yields to the message loop often and long enough for loads to land in it)
# and shrinking.dat (rewritten in place and cut short meanwhile, see below).
if [ $# -lt 1 ]; then
    echo "usage: run-tsan.sh DRIVER [SCRIPT...]" >&2
    exit 2
fi
driver=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -eq 0 ] && set -- "$here"/tsan/*.drive

scratch=$(mktemp -d)

# RECORDS ROWS VALUES: a data file of the program's layout on standard output.
data() {
    awk -v records="$1" -v rows="$2" -v values="$3" 'BEGIN {
        header = sprintf("%-116s", "Tarnell thread check data")
        printf "%s\r\n%4d%2d\r\n", header, rows, values + 1
        for (n = 1; n <= records; ++n) {
            for (j = 0; j < rows; ++j) {
                printf "%7.2f", j * 750.0 / rows
                for (k = 1; k <= values; ++k)
                    printf "%12.4e", 2e-4 + 1e-4 * k + 1e-7 * ((n * 7 + j * 3 + k) % 50)
                printf "\r\n"
            }
            if (n < records)
                printf "%-32s\r\n", "-- end of record " n
        }
    }'
}
data 20000 2 1 > "$scratch/wide.dat"
data 60 40 8 > "$scratch/many.dat"
data 3 20 3 > "$scratch/small.dat"
# blanks.dat: blank count fields, then the counts and the records after 2 MB of
# blanks, so that the counts and every record read on into the whole file,
# which the loader maps. Another process writes it in place into shrinking.dat
# and cuts that short, again and again, while the scripts run.
{
    printf '%-116s\r\n' "Tarnell thread check data, blank counts"
    head -c 2097152 /dev/zero | tr '\0' ' '
    data 40 2 1 | tail -c +119
} > "$scratch/blanks.dat"
cp "$scratch/small.dat" "$scratch/shrinking.dat"
(
    i=0
    while :; do
        cat "$scratch/blanks.dat" > "$scratch/shrinking.dat"
        sleep 0.$((i % 4 + 1))
        : > "$scratch/shrinking.dat"
        sleep 0.05
        cat "$scratch/small.dat" > "$scratch/shrinking.dat"
        sleep 0.$((i % 3 + 1))
        i=$((i + 1))
    done
) &
writer=$!
trap 'kill $writer 2>/dev/null' EXIT INT TERM

export TSAN_OPTIONS="suppressions=$here/tsan.supp:halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
cd "$root" || exit 2
failed=0
for script in "$@"; do
    name=$(basename "$script" .drive)
    mkdir -p "$scratch/$name"
    sed "s|\$TMP|$scratch|g" "$script" > "$scratch/$name/$name.drive"
    if ! CHECK_RUN_KEEP="$scratch/$name" sh "$here/check-run.sh" "$driver" "$scratch/$name/$name.drive" \
        "${TSAN_TIMEOUT:-300}"; then
        failed=1
    fi
done
kill $writer 2>/dev/null
wait $writer 2>/dev/null
if [ $failed -ne 0 ]; then
    echo "scripts, data and output kept in $scratch"
    exit 1
fi
rm -rf "$scratch"
