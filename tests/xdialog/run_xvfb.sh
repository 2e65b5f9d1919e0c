#!/bin/sh
# Runs a command under an X server of its own (Xvfb, 1920 x 1080, no window
# manager), so that keyboard focus and window activation are not shared with
# any other test that runs at the same time.
#   run_xvfb.sh COMMAND [ARGUMENTS...]
# The display number is picked here: a server left to search for a free one
# with -displayfd probes the displays of servers already running and can
# remove their sockets as it passes. A server asked for one number checks
# that display's lock first and gives up cleanly when it is taken.
set -u
folder=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
display=
for attempt in $(seq 1 50); do
    number=$(shuf -i 200-29999 -n 1)
    [ -e "/tmp/.X$number-lock" ] && continue
    : >"$folder/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
    server=$!
    tries=0
    until [ -s "$folder/display" ] || ! kill -0 "$server" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 200 ] && break
        sleep 0.05
    done
    if [ -s "$folder/display" ] && kill -0 "$server" 2>/dev/null; then
        display=":$(head -n 1 "$folder/display")"
        break
    fi
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; server=
done
if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
