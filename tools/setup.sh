#!/bin/sh
# Installs what Tarnell needs on Debian 12, builds it, and then either starts
# the program or runs every test (once normally, once under the address and
# undefined-behaviour sanitizers).
#
#   tools/setup.sh run       build and start Tarnell
#   tools/setup.sh test      build and run all tests, with short runs of the
#                            fuzzers, the monkey test and the thread checks
#   tools/setup.sh harden    long runs of those three: fuzzers 10 minutes each,
#                            the monkey test over 20 seeds, the thread checks
set -eu

cd "$(dirname "$0")/.."

packages="cmake g++ make pkg-config qt6-base-dev qt6-svg-dev qt6-image-formats-plugin-pdf qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev \
fonts-wqy-microhei xvfb x11-apps imagemagick openbox xdotool clang clang-format libclang-rt-14-dev locales"

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
fi

# The number-text tests and one scenario run under a decimal-comma locale.
if [ "${1:-}" != run ] && ! locale -a 2>/dev/null | grep -qi '^de_DE.utf'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "could not make the de_DE locale; its test is skipped"
fi

jobs=$(nproc 2>/dev/null || echo 2)

# The open-file flow, dialogs, drops during loads and loads during a plot pass
# under ThreadSanitizer, and the short monkey run there.
thread_checks() {
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
        -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DTARNELL_BUILD_BENCH=OFF
    cmake --build build-tsan -j "$jobs" --target tarnell-drive tarnell-monkey tarnell-gen app_tests loader_tests
    # The load's progress and cancel, and the pass's Esc, with Qt's own threads as the monkey sees them.
    TSAN_OPTIONS="suppressions=$PWD/tests/monkey/tsan.supp" ctest --test-dir build-tsan \
        -R '^(monkey|CurveMapper|PlotFit|WorkProgress|DataFileTest.Progress|scenario.(load|plot)-progress)' \
        --output-on-failure -j "$jobs"
}

# The loader's byte-at-a-time scanners, which an SSE2 build never runs: a small
# build of just the loader tests.
portable_scan() {
    cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=Release -DTARNELL_PORTABLE_SCAN=ON -DTARNELL_BUILD_BENCH=OFF
    cmake --build build-portable -j "$jobs" --target loader_tests
    ctest --test-dir build-portable -R '^(DataFile|NumberScanner|ChangingFile)' --output-on-failure -j "$jobs"
}

case "${1:-}" in
run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs"
    exec build/tarnell
    ;;
test)
    tools/check-format.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" \
        -DTARNELL_SANITIZE=ON -DTARNELL_BUILD_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    portable_scan
    thread_checks
    FUZZ_BUILD_DIR=build-fuzz tests/fuzz/run-fuzzers.sh 60
    ;;
harden)
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" \
        -DTARNELL_SANITIZE=ON -DTARNELL_BUILD_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    tests/monkey/run-monkey.sh build-sanitize/tools/tarnell-drive build-sanitize/tools/tarnell-monkey 1-20 5000
    thread_checks
    FUZZ_BUILD_DIR=build-fuzz FUZZ_JOBS=4 tests/fuzz/run-fuzzers.sh 600
    ;;
*)
    echo "usage: tools/setup.sh run|test|harden" >&2
    exit 2
    ;;
esac
