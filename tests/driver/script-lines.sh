#!/bin/sh
# script-lines.sh DRIVER: lines the driver must refuse stop the run with
# status 2 and name the line; their well-formed neighbours run.
driver=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# status|line
while IFS='|' read -r expected line; do
  printf 'echo before\n%s\necho after\n' "$line" > "$scratch/script.drive"
  "$driver" "$scratch/script.drive" > "$scratch/out" 2> "$scratch/err"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "'$line': exit $status, expected $expected"; cat "$scratch/err"; failures=$((failures + 1))
  elif [ "$expected" -eq 0 ] && ! grep -qx after "$scratch/out"; then
    echo "'$line': the run stopped"; failures=$((failures + 1))
  elif [ "$expected" -ne 0 ] && { grep -qx after "$scratch/out" || ! grep -q "^drive: line 2: " "$scratch/err"; }; then
    echo "'$line': ran on, or did not name line 2"; cat "$scratch/out" "$scratch/err"; failures=$((failures + 1))
  fi
done <<'CASES'
0|sleep 0
2|sleep
2|sleep -1
2|sleep 10abc
2|sleep 10 20
2|sleep 0x10
0|wait
2|wait now
0|answer OK
0|answer Cancel
2|answer ok
2|answer
2|frobnicate
2|click
2|click Form1.Nothing
2|click Nowhere.BitBtn2
2|click Form1.Edit2
2|click Form1.BitBtn2 Form1.BitBtn1
0|type Form1.Edit2
0|type Form1.Edit2 two words 
2|type Form1.BitBtn2 1
0|pixel 0 0
2|pixel 0
2|pixel 0 0 0
2|pixel 0 y
2|pixel 0 2147483648
2|pixel 0 1.5
0|sample 0 0 0
2|sample 0 0 +1
2|press Form2.Image1 1
2|release Form2.Image1 1 -
2|drop Form1
2|drop Form1.BitBtn2 x.dat
2|save
0|store
2|store now
0|echo
0|enabled Form3
0|enabled Form3.Edit1
2|enabled Form3.Nothing
CASES
[ $failures -eq 0 ]
