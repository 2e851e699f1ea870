#!/bin/sh
# readme-commands.sh DRIVER README: the command and query tables of the
# README's driver section list exactly the forms the driver's table accepts.
driver=$1
readme=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$driver" --commands | sort > "$scratch/driver" || exit 1
# Every `item` in the first cell of a row of a "Command" or "Query" table;
# "\|" inside a cell is a literal bar.
awk '
  /^## / { inside = ($0 == "## Driving Tarnell from a script") ; next }
  !inside { next }
  /^\| *Command *\|/ { kind = "command"; next }
  /^\| *Query *\|/ { kind = "query"; next }
  /^\|/ && kind != "" {
    line = $0
    gsub(/\\\|/, "\001", line)
    split(line, cells, "|")
    cell = cells[2]
    while (match(cell, /`[^`]*`/)) {
      item = substr(cell, RSTART + 1, RLENGTH - 2)
      gsub("\001", "|", item)
      if (item !~ /^-+$/) print kind " " item
      cell = substr(cell, RSTART + RLENGTH)
    }
    next
  }
  { kind = "" }
' "$readme" | sort > "$scratch/readme"
if [ ! -s "$scratch/readme" ]; then
  echo "no command tables found in $readme"
  exit 1
fi
if ! diff -u "$scratch/driver" "$scratch/readme"; then
  echo "the README's driver tables (+) and the driver's command table (-) differ"
  exit 1
fi
