#!/bin/sh
# gen.sh TARNELL_GEN: the data-file writer's command line as a table of runs.
set -u
gen=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
usage_line='Usage: tarnell-gen [OPTION...] OUTPUT'

# run NAME STATUS FIRST-LINE-OF-STDERR USAGE-ON ARG...: USAGE-ON is where the
# usage must appear (stdout, stderr or none).
run() {
    name=$1 status=$2 first=$3 usage=$4
    shift 4
    (cd "$T" && "$gen" "$@") >"$T/$name.out" 2>"$T/$name.err"
    got=$?
    [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status ($*)"
    [ "$(head -n 1 "$T/$name.err")" = "$first" ] || fail "$name: standard error starts '$(head -n 1 "$T/$name.err")'"
    for stream in out err; do
        has=no
        grep -qxF "$usage_line" "$T/$name.$stream" && has=yes
        want=no
        [ "$usage" = "std$stream" ] && want=yes
        [ $has = $want ] || fail "$name: usage on std$stream: $has"
    done
}

#   name         status  first line of standard error                   usage   arguments
run help         0 ''                                                   stdout  --help
run help-short   0 ''                                                   stdout  -h
run help-later   0 ''                                                   stdout  --rows 5 -h out.dat
run unknown      2 'tarnell-gen: unknown option --colour'               stderr  --colour 3 out.dat
run unknown-dash 2 'tarnell-gen: unknown option -x'                     stderr  -x out.dat
run no-value     2 'tarnell-gen: --rows needs a value'                  stderr  out.dat --rows
run no-output    2 'tarnell-gen: no OUTPUT file named'                  stderr  --rows 5
run two-outputs  2 'tarnell-gen: one OUTPUT only, not also b.dat'       stderr  a.dat b.dat
run bad-number   1 "tarnell-gen: --rows needs a whole number from 1 to 9999, not '0'" none --rows 0 out.dat
run written      0 ''                                                   none    --records 2 --rows 3 --columns 2 written.dat
run dash-name    0 ''                                                   none    --rows 3 -- -h

# Refused runs write nothing; -h in particular is no file name.
for file in out.dat a.dat b.dat; do
    [ -e "$T/$file" ] && fail "a refused run wrote $file"
done
[ -s "$T/written.dat" ] || fail "written: no file"
[ -s "$T/-h" ] || fail "dash-name: no file named -h after --"
# 126 header bytes, then 2 records of 3 rows of 33 bytes (an abscissa and two
# values) with one 34-byte gap between them.
[ "$(wc -c <"$T/written.dat")" = $((126 + 2 * 3 * 33 + 34)) ] || fail "written: $(wc -c <"$T/written.dat") bytes"

[ $failures = 0 ] && echo "all tarnell-gen runs as expected"
[ $failures = 0 ]
