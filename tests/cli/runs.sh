# Sourced by the command-line tables: $T is the caller's scratch folder.
# fail MESSAGE counts a failure; check_run NAME STATUS STDERR COMMAND... runs
# COMMAND and checks its exit status and its whole standard error (STDERR,
# "" for none, with $T for the scratch folder); its output is in $T/NAME.out.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

check_run() {
    name=$1 status=$2 expected=$3
    shift 3
    timeout 60 "$@" >"$T/$name.out" 2>"$T/$name.err"
    got=$?
    [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status ($*)"
    printf '%s' "$expected" | sed "s|\$T|$T|g" >"$T/$name.want"
    [ -n "$expected" ] && echo >>"$T/$name.want"
    cmp -s "$T/$name.want" "$T/$name.err" || {
        fail "$name: standard error differs:"
        diff "$T/$name.want" "$T/$name.err" | cut -c1-300
    }
}
