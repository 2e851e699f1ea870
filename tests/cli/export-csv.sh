#!/bin/sh
# export-csv.sh TARNELL CSV-CHECK: tarnell --export-csv as a table of runs,
# each checked for its exit status and its standard error; what it wrote is
# read back by csv-check against the data file's own text.
set -u
tarnell=$1
check=$2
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
decay=tests/scenarios/data/log-decay.dat
bytes=$T/$(printf 'caf\351').dat # not valid UTF-8
cp "$data" "$bytes"
mkdir "$T/readonly" && chmod a-w "$T/readonly"
printf 'old' >"$T/kept.csv"

#   name          status  standard error                                                  arguments
run all           0 ''                                                                        --export-csv "$T/all.csv" "$data" --columns 1-4 --records 1-3
run default       0 ''                                                                        --export-csv "$T/default.csv" "$data"
run some          0 ''                                                                        --export-csv "$T/some.csv" "$data" --columns 2-3 --records 2
run decay         0 ''                                                                        --export-csv "$T/decay.csv" "$decay" --columns 1-3 --records 1-2
run file-bytes    0 ''                                                                        --export-csv "$T/bytes.csv" "$bytes" --columns 1-2
run out-bytes     0 ''                                                                        --export-csv "$T/$(printf 'data\351').csv" "$data"
run bad-column    1 "tarnell: 'x' is not a valid integer value."                              --export-csv "$T/kept.csv" "$data" --columns x
run missing-file  1 'tarnell: Cannot read $T/none.dat: No such file or directory.'           --export-csv "$T/missing.csv" "$T/none.dat"
run no-folder     1 'tarnell: Cannot write $T/no/out.csv: No such file or directory.'        --export-csv "$T/no/out.csv" "$data"
run out-folder    1 'tarnell: Cannot write $T/readonly: Is a directory.'                     --export-csv "$T/readonly" "$data"
[ "$(id -u)" != 0 ] &&
run read-only     1 'tarnell: Cannot write $T/readonly/out.csv: Permission denied.'          --export-csv "$T/readonly/out.csv" "$data"
run view-option   2 "tarnell: option --x-end is for --render
Try 'tarnell --help' for more information."                                                   --export-csv "$T/view.csv" "$data" --x-end 3
run log-option    2 "tarnell: option --log-y is for --render
Try 'tarnell --help' for more information."                                                   --export-csv "$T/log.csv" "$data" --log-y
run with-render   2 "tarnell: options --render and --export-csv do not go together
Try 'tarnell --help' for more information."                                                   --export-csv "$T/both.csv" --render "$T/both.png" "$data"
run no-file       2 "tarnell: --export-csv needs a FILE to read
Try 'tarnell --help' for more information."                                                   --export-csv "$T/no-file.csv"

#     csv           data      columns records
check() {
    "$check" "$2" "$1" "$3" "$4" "$5" "$6" || fail "$1 does not hold the file's numbers"
}
check "$T/all.csv" "$data" 1 4 1 3
check "$T/default.csv" "$data" 1 1 1 1
check "$T/some.csv" "$data" 2 3 2 2
check "$T/decay.csv" "$decay" 1 3 1 2
check "$T/bytes.csv" "$bytes" 1 2 1 1
check "$T/$(printf 'data\351').csv" "$data" 1 1 1 1
[ "$(cat "$T/kept.csv")" = old ] || fail "bad-column: the older file changed"
for name in missing view log both no-file; do
    [ -e "$T/$name.csv" ] && fail "$name: a file was written"
done
leftovers=$(find "$T" -name '.*csv*' | head -1)
[ -z "$leftovers" ] || fail "a temporary file was left behind: $leftovers"
# The checker itself finds a changed number.
sed '3s/,[^,]*$/,1e9/' "$T/all.csv" >"$T/wrong.csv"
"$check" "$data" "$T/wrong.csv" 1 4 1 3 2>/dev/null && fail "csv-check took a changed number"

[ "$failures" = 0 ] || exit 1
echo "all runs as expected"
