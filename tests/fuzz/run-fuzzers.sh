#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them for a while.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS]
#
# Configures a clang build (default <source>/build-fuzz), builds loader_fuzz and
# numbertext_fuzz, replays every saved regression input, then runs the targets
# side by side for SECONDS each (default 60) on a working copy of the seed
# corpus, and prints their execution counts. Exits non-zero on any finding; the
# input that caused it is left in <build>/fuzz-artifacts/<target>/.
#
# Environment:
#   FUZZ_BUILD_DIR  build directory (default <source>/build-fuzz)
#   FUZZ_JOBS       worker processes per target (default 1), each fuzzing on its own
#                   and sharing the target's corpus folder
#   FUZZ_TARGETS    which targets to run (default "loader numbertext")
#   TARNELL_FUZZ_LOAD_SECONDS  longest a single fast load may take before it counts
#                   as a finding (default 0.5; 0 turns the check off)
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi
jobs=${FUZZ_JOBS:-1}
targets=${FUZZ_TARGETS:-"loader numbertext"}
fuzz_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$fuzz_dir/../.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}

# Longest inputs: a data file a few records long (the loader blows some up
# itself), and number texts well past any sensible length.
declare -A max_len=([loader]=8192 [numbertext]=512)

# Pieces of number texts that random mutation rarely puts together: exponents
# and digit counts at the edges of the quick conversions and of the ranges.
write_dictionary() {
    local tokens=('e+' 'e-' 'E+' 'E-' '.' '+.' '-.' '\x0D\x0A' '\x09' '\x00' '  ' '16777216' '16777217'
        '9007199254740993' '2147483647' '-2147483648' '2147483648' '99999999999' '0.0000000000000000000001'
        'e+00' 'e-01' 'e10' 'e-10' 'e11' 'e+22' 'e-22' 'e+23' 'e-23' 'e+38' 'e39' 'e-38' 'e-45' 'e-46'
        '3.4028235677973366e38' '1.18973149535723E4932' 'E4933' 'E-4951' 'E-4952' '0.0001' '1E15'
        '999999999999999' '1.00000005960464477539')
    local token
    for token in "${tokens[@]}"; do
        printf '"%s"\n' "$token"
    done >"$1"
}

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    mkdir -p "$build_dir"
    CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$source_dir" -B "$build_dir" -DTARNELL_FUZZ=ON \
        -DTARNELL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build_dir/fuzz-configure.log" 2>&1 || {
        cat "$build_dir/fuzz-configure.log" >&2
        exit 1
    }
fi
build_jobs=$(($(nproc) / 2))
[ "$build_jobs" -ge 1 ] || build_jobs=1
build_targets=()
for target in $targets; do
    build_targets+=("${target}_fuzz")
done
cmake --build "$build_dir" -j "$build_jobs" --target "${build_targets[@]}"

status=0
logs=()
pids=()
for target in $targets; do
    binary=$build_dir/tests/fuzz/${target}_fuzz
    artifacts=$build_dir/fuzz-artifacts/$target
    corpus=$build_dir/fuzz-corpus/$target
    mkdir -p "$artifacts" "$corpus"

    # Every earlier finding first: each must now pass.
    regressions=()
    if [ -d "$fuzz_dir/regressions/$target" ]; then
        while IFS= read -r -d '' input; do
            regressions+=("$input")
        done < <(find "$fuzz_dir/regressions/$target" -type f ! -name '*.md' -print0 | sort -z)
    fi
    failed=0
    for input in "${regressions[@]}"; do
        replay_log=$build_dir/fuzz-$target-regression-$(basename "$input").log
        if TARNELL_FUZZ_BYTES_PER_THREAD=32768 "$binary" "$input" >"$replay_log" 2>&1; then
            rm -f "$replay_log"
        else
            echo "$target: regression input $(basename "$input") fails:" >&2
            grep -a -E '^[a-z]+_fuzz: |^SUMMARY' "$replay_log" | head -n 5 >&2 || true
            failed=$((failed + 1))
            status=1
        fi
    done
    [ ${#regressions[@]} -eq 0 ] ||
        echo "$target: $((${#regressions[@]} - failed)) of ${#regressions[@]} regression inputs pass"

    # The seeds join whatever earlier runs found; the repository's corpus stays as it is.
    cp -n "$fuzz_dir/corpus/$target/"* "$corpus/"
    dictionary=$build_dir/fuzz-$target.dict
    write_dictionary "$dictionary"
    options=(-max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=20 -rss_limit_mb=2048
        -dict="$dictionary" -print_final_stats=1 -artifact_prefix="$artifacts/")
    echo "$target: fuzzing for ${seconds}s ($jobs worker(s)), logs in $build_dir/fuzz-$target-*.log"
    # Workers of their own rather than -fork: a forked job restarts and merges
    # every few seconds, which costs a third of the inputs.
    for worker in $(seq "$jobs"); do
        log=$build_dir/fuzz-$target-$worker.log
        logs+=("$log")
        "$binary" "${options[@]}" "$corpus" >"$log" 2>&1 &
        pids+=($!)
    done
done

i=0
for target in $targets; do
    result=ok
    runs=0
    for _ in $(seq "$jobs"); do
        log=${logs[$i]}
        if ! wait "${pids[$i]}"; then
            result=FINDING
            status=1
            grep -a -E 'ERROR|SUMMARY|^[a-z]+_fuzz: |Test unit written|deadly signal' "$log" | head -n 20 >&2 || true
        fi
        worker_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        runs=$((runs + ${worker_runs:-0}))
        i=$((i + 1))
    done
    echo "$target: $result, $runs executions in ${seconds}s on $jobs worker(s)"
done
exit $status
