#!/bin/sh
# Runs a command under an X server of its own (Xvfb, 1920 x 1080, no window
# manager), so that keyboard focus and window activation are not shared with
# any other test that runs at the same time.
#   run_xvfb.sh COMMAND [ARGUMENTS...]
set -u
folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
server=$!
cleanup() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
tries=0
until [ -s "$folder/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$folder/display")" QT_QPA_PLATFORM=xcb "$@"
