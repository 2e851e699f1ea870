#!/bin/sh
# sources-listed.sh SOURCE_DIR: every tracked C++ source and window layout is
# named in a CMake file, since the build lists its files instead of searching
# for them; a new file left out would silently not be built or not run.
# Exit 77 (skipped) outside a git checkout.
set -u
cd "$1" || exit 1
files=$(git ls-files '*.cpp' '*.form' 2>/dev/null) || { echo "not a git checkout: skipped"; exit 77; }
lists=$(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')
missing=0
for file in $files; do
    name=$(basename "$file")
    if ! cat $lists | grep -qF "$name"; then
        echo "not in any CMake list: $file"
        missing=1
    fi
done
exit $missing
