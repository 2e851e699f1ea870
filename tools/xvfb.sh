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
