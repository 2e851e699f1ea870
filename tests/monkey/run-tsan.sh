#!/bin/sh
# run-tsan.sh DRIVER [SCRIPT...]: runs driver scripts (default: every
# tests/monkey/tsan/*.drive) through DRIVER, a tarnell-drive built with
# -fsanitize=thread, and fails on any ThreadSanitizer report, a failed check,
# a crash, a hang or an exit status other than 0. Builds nothing.
#
# The scripts name their data files as $TMP/NAME; this script writes them into
# a scratch folder first: wide.dat (thousands of short records, which the
# loader splits among threads) and many.dat (many curves, so that a plot pass
# yields to the message loop often and long enough for loads to land in it).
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
if [ $failed -ne 0 ]; then
    echo "scripts, data and output kept in $scratch"
    exit 1
fi
rm -rf "$scratch"
