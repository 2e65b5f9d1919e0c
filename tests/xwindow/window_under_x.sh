#!/bin/sh
# The main window on a real X server without a window manager: frameless,
# at the top left, filling the screen, ticking, its drawing on the screen;
# an error in a tick opens the error box, and once it is closed with Enter
# the window is active again and ticks on; Ctrl+C through the X server ends
# it with status 0.
set -u
probe="$1"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "no X server"; exit 77
fi
fail() { echo "FAIL: $*"; cat "$out"; kill "$pid" 2>/dev/null; exit 1; }

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$probe" >"$out" 2>&1 &
pid=$!

i=0
until grep -q '^box open' "$out"; do
  i=$((i + 1))
  [ "$i" -le 200 ] || fail "no error box after 20 s"
  kill -0 "$pid" 2>/dev/null || fail "the probe ended early"
  sleep 0.1
done
sleep 0.3
xdotool key Return

i=0
until grep -q '^ready' "$out"; do
  i=$((i + 1))
  [ "$i" -le 200 ] || fail "no report after 20 s (window not active again after the box?)"
  kill -0 "$pid" 2>/dev/null || fail "the probe ended early"
  sleep 0.1
done
report="$(grep '^ready' "$out")"
echo "$report"

dims="$(xdpyinfo | awk '/dimensions:/ { print $2 }')"
sw="${dims%x*}"; sh="${dims#*x}"
echo "$report" | grep -q "screen=${sw}x${sh} " || fail "screen size not ${dims}"
echo "$report" | grep -q "maxx=$((sw - 1)) maxy=$((sh - 1)) " || fail "client area not the screen"
echo "$report" | grep -q "active=1" || fail "window not active"
echo "$report" | grep -q "frameless=1" || fail "window has a frame"

wid="$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "no visible window"
info="$(xwininfo -id "$wid")"
echo "$info" | grep -q "Absolute upper-left X:  0" || fail "not at the left edge"
echo "$info" | grep -q "Absolute upper-left Y:  0" || fail "not at the top edge"
echo "$info" | grep -q "Width: $sw" || fail "not the screen's width"
echo "$info" | grep -q "Height: $sh" || fail "not the screen's height"
# No decorations asked of a window manager (Motif hints: flags 2, then
# functions, then decorations 0).
xprop -id "$wid" _MOTIF_WM_HINTS | grep -Eq "= 0x2, 0x[0-9a-f]+, 0x0," || fail "decorations asked for"
# The red square drawn in the first tick is on the screen: (160, 28, 28).
pixel="$(import -window root -crop 1x1+120+120 -depth 8 txt:- 2>/dev/null | tail -n 1)"
echo "$pixel" | grep -qi "#A01C1C" || fail "drawing not on the screen: $pixel"

xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+c
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  [ "$i" -le 100 ] || fail "Ctrl+C did not end the program"
  sleep 0.1
done
wait "$pid"
status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^clean-up after' "$out" || fail "clean-up did not run"
if grep -q 'tick after the end\|message loop returned' "$out"; then fail "ran on after Ctrl+C"; fi
echo "ok"
