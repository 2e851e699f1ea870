# Sourced by the scripts that show the real windows on a virtual X server.
# start_xvfb FIRST WIDTHxHEIGHT: starts Xvfb on the first free display number
# from FIRST; sets $display (":N") and $xvfb (its process id). Returns 1 when
# the server did not come up.
start_xvfb() {
    number=$1
    while [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ]; do number=$((number + 1)); done
    Xvfb :$number -screen 0 "$2"x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    display=:$number
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$number ] && return 0; sleep 0.1; done
    return 1
}
