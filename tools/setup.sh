#!/bin/sh
# Installs what Tarnell needs on Debian 12, builds it, and then either starts
# the program or runs every test (once normally, once under the address and
# undefined-behaviour sanitizers).
#
#   tools/setup.sh run     build and start Tarnell
#   tools/setup.sh test    build and run all tests
set -eu

cd "$(dirname "$0")/.."

packages="cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
fonts-wqy-microhei xvfb x11-apps imagemagick openbox clang libclang-rt-14-dev locales"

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

# The number-text tests check that a decimal-comma locale changes nothing.
if [ "${1:-}" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE.utf'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "could not make the de_DE locale; its test is skipped"
fi

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs"
    exec build/tarnell
    ;;
test)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNELL_SANITIZE=ON -DTARNELL_BUILD_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
*)
    echo "usage: tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
