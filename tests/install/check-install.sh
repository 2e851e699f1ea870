#!/bin/sh
# Installs a build tree into a scratch prefix and checks that everything a
# desktop needs to list and start the program landed where it looks for it.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -u

build=${1:?build directory}
source=${2:?source directory}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnell-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
prefix=$work/prefix

# A DESTDIR from the caller's environment would send the files elsewhere.
unset DESTDIR
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Reads the width and height from a PNG's header chunk.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

for program in tarnell tarnell-drive tarnell-gen; do
    file="$prefix/bin/$program"
    if [ ! -x "$file" ]; then
        fail "bin/$program missing or not executable"
    elif command -v ldd >/dev/null 2>&1 && ldd "$file" 2>&1 | grep -q 'not found'; then
        fail "bin/$program has unresolved libraries:"
        ldd "$file" | grep 'not found'
    fi
done

desktop="$prefix/share/applications/tarnell.desktop"
if [ ! -f "$desktop" ]; then
    fail "share/applications/tarnell.desktop missing"
else
    # The launcher must start the installed program by name and find its icon
    # through the theme, passing the file a file manager opens with it.
    grep -qx 'Exec=tarnell %f' "$desktop" || fail "desktop entry: Exec is not 'tarnell %f'"
    grep -qx 'Icon=tarnell' "$desktop" || fail "desktop entry: Icon is not 'tarnell'"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop entry does not validate"
    fi
fi

for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tarnell.png"
    if [ ! -f "$icon" ]; then
        fail "icon ${size}x${size} missing"
    else
        actual=$(png_size "$icon")
        [ "$actual" = "${size}x${size}" ] || fail "icon in ${size}x${size}/ is $actual"
    fi
done
svg="$prefix/share/icons/hicolor/scalable/apps/tarnell.svg"
if [ ! -f "$svg" ]; then
    fail "scalable icon missing"
elif ! grep -q '<svg' "$svg"; then
    fail "scalable icon is not an SVG"
fi

# Every example in the tree is installed; none is when there are none.
for example in "$source"/examples/*.dat "$source"/examples/README.md; do
    [ -f "$example" ] || continue
    name=$(basename "$example")
    cmp -s "$example" "$prefix/share/tarnell/examples/$name" ||
        fail "example $name missing or different"
done

# The installed programs run from the prefix: the writer makes a file the
# program plots without a display.
if "$prefix/bin/tarnell-gen" --records 2 --rows 5 --columns 2 "$work/made.dat" &&
    "$prefix/bin/tarnell" --render "$work/made.png" "$work/made.dat"; then
    [ -s "$work/made.png" ] || fail "tarnell --render wrote no picture"
else
    fail "the installed tarnell-gen and tarnell --render did not run"
fi
grep -q 'tarnell-gen' "$prefix/share/tarnell/examples/README.md" ||
    fail "the installed examples' README does not name tarnell-gen"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install layout OK"
