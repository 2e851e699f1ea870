#!/bin/sh
# layers.sh SOURCE_DIR: what the build's link rules cannot see.
# - Only the windows' own folder names the three windows or their controls
#   (the names the stored layouts give them); everything else goes through
#   the plot model.
# - The plot's geometry (the value scale, the origin, the spans and the
#   canvas's size) is written as a number only in its one header.
set -u
cd "$1" || exit 1
status=0

# Window and control names, from the stored layouts themselves.
names=$(sed -n 's/^ *object \([A-Za-z0-9_]*\):.*/\1/p' app/windows/*.form | sort -u | tr '\n' '|')
names="Form[123]|${names%|}"
outside=$(find app Tarnell.cpp -name '*.cpp' -o -name '*.h' | grep -v '^app/windows/' | sort)
if found=$(grep -nwE "$names" $outside); then
    echo "window or control names outside app/windows/:"
    echo "$found"
    status=1
fi

# 300000 or its factors, the origin column 10 and row 500, the spans 750
# and 500, the canvas's 800 x 600: as coordinates, scale or span literals.
geometry='300000|100000\.0|\b3\.0L \*|\b(500|750|800|600)(\.0*)?L?\b|[({] *10 *,|\b10\.0*L? *[-+]|[-+] *10\.0*L?\b'
if found=$(grep -nE "$geometry" $(find app -name '*.cpp' -o -name '*.h' | grep -v '/TPlotGeometry\.h$') |
    grep -vE '^[^:]*:[0-9]+: *//'); then
    echo "plot geometry written as a number outside app/plot/TPlotGeometry.h:"
    echo "$found"
    status=1
fi
exit $status
