#!/bin/sh
# run-scenario.sh DRIVER SCRIPT: runs SCRIPT and compares its output with the
# .expected file beside it. The source folder prints as $SRC and the scratch
# folder as $TMP (and may be written so in the script), so expectations hold
# on any machine. NAME.setup, when there is one, runs first (with $TMP set,
# and $TOOLS the folder of the driver and tarnell-gen) to make files that are
# better not kept in git. A first line "# drive: OPTIONS"
# passes OPTIONS to the driver. With TARNELL_REFRESH=1 in the environment the
# output is written to the .expected file instead of compared with it.
driver=$1
script=$2
expected=${script%.drive}.expected
# A scenario given a locale that this machine lacks is skipped.
if [ -n "${LC_ALL:-}" ] && locale 2>&1 >/dev/null | grep -q .; then
  echo "locale $LC_ALL is not installed"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TARNELL_TMP="$scratch"
setup=${script%.drive}.setup
if [ -f "$setup" ] && ! TMP="$scratch" TOOLS=$(dirname "$driver") sh "$setup"; then
  echo "the set-up $(basename "$setup") failed"
  exit 1
fi
sed -e "s|\$TMP|$scratch|g" -e "s|\$SRC|$(pwd)|g" "$script" > "$scratch/script.drive"
options=$(sed -n '1s/^# drive: //p' "$scratch/script.drive")
# shellcheck disable=SC2086 # the options are words
"$driver" $options "$scratch/script.drive" > "$scratch/out" 2>&1
status=$?
[ $status -ne 0 ] && echo "exit: $status" >> "$scratch/out"
sed -e "s|$scratch|\$TMP|g" -e "s|$(pwd)|\$SRC|g" "$scratch/out" > "$scratch/actual"
# TARNELL_REFRESH=1: the run becomes the expectation (read the diff before committing it).
if [ "${TARNELL_REFRESH:-}" = 1 ]; then
  cp "$scratch/actual" "$expected"
  exit 0
fi
if ! diff -u "$expected" "$scratch/actual"; then
  echo "scenario $(basename "$script") differs from its expectation (see above)"
  exit 1
fi
