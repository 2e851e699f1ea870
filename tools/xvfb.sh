# Sourced by the scripts that show the real windows on a virtual X server.
# start_xvfb WIDTHxHEIGHT: starts Xvfb on a display number the server picks
# itself (so scripts running side by side never share one); sets $display
# (":N") and $xvfb (its process id). Returns 1 when it did not come up.
start_xvfb() {
    xvfb_number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp 3>"$xvfb_number_file" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        if [ -s "$xvfb_number_file" ]; then
            display=:$(head -n 1 "$xvfb_number_file")
            rm -f "$xvfb_number_file"
            return 0
        fi
        sleep 0.05
    done
    rm -f "$xvfb_number_file"
    return 1
}

# start_desktop_test WIDTHxHEIGHT [TOOL...]: what every real-window test starts
# with. Exits 77 (skipped) when Xvfb or a TOOL is missing or the server does
# not come up; makes $scratch, and at exit removes it and stops the server and
# the program whose id the test keeps in $run.
start_desktop_test() {
    xvfb_size=$1
    shift
    for tool in Xvfb "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
    done
    scratch=$(mktemp -d)
    run=
    trap 'kill $xvfb $run 2>/dev/null; rm -rf "$scratch"' EXIT
    start_xvfb "$xvfb_size" || { echo "Xvfb did not start: skipped"; exit 77; }
}
