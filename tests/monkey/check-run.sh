#!/bin/sh
# check-run.sh DRIVER SCRIPT [SECONDS]: runs one driver script and fails when
# the driver crashes, hangs (no end within SECONDS, default 300), exits with a
# status other than 0, prints "check: FAILED", or a sanitizer reports anything
# on standard error. Output and errors go to the folder $CHECK_RUN_KEEP (default:
# a scratch folder, removed when all is well); their ends are shown on failure.
driver=$1
script=$2
seconds=${3:-300}
if [ -z "$driver" ] || [ -z "$script" ]; then
    echo "usage: check-run.sh DRIVER SCRIPT [SECONDS]" >&2
    exit 2
fi
scratch=""
keep=${CHECK_RUN_KEEP:-}
if [ -z "$keep" ]; then
    keep=$(mktemp -d)
    scratch=$keep
fi
mkdir -p "$keep"
out="$keep/out"
err="$keep/err"

# Sanitizer reports must end the run with a failure, never scroll by.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

timeout -k 10 "$seconds" "$driver" "$script" > "$out" 2> "$err"
status=$?

reason=""
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    reason="no end within $seconds s (hang)"
elif [ $status -gt 128 ]; then
    reason="crashed (signal $((status - 128)))"
elif [ $status -ne 0 ]; then
    reason="exit status $status"
fi
if grep -q "check: FAILED" "$out"; then
    reason="$reason${reason:+; }$(grep -c "check: FAILED" "$out") failed check(s), first: $(grep -m1 "check: FAILED" "$out")"
fi
if grep -E -q "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer|ThreadSanitizer:|SUMMARY: [A-Za-z]*Sanitizer" "$err"; then
    reason="$reason${reason:+; }sanitizer report"
fi

if [ -n "$reason" ]; then
    echo "FAIL $(basename "$script"): $reason"
    # The last mark the script printed tells where to look in it.
    mark=$(grep "^step " "$out" | tail -n 1)
    [ -n "$mark" ] && echo "  last mark: $mark"
    echo "  --- last lines of output ($out)"
    tail -n 15 "$out" | sed 's/^/  /'
    echo "  --- standard error ($err)"
    head -n 60 "$err" | sed 's/^/  /'
    exit 1
fi
echo "ok $(basename "$script"): $(grep -c "^check: ok" "$out") checks"
# Kept only when something failed.
[ -n "$scratch" ] && rm -rf "$scratch"
exit 0
