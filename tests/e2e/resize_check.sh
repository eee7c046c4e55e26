#!/bin/sh
# A window dragged to new sizes while a focus session runs keeps running, keeps paying and shows the
# frame it draws: runs grove in its real window on the real clock (under xvfb-run) with
# resize_session.script, resizes the window sixty times a few milliseconds apart (as a live drag
# does), then checks that the program is still there, that the focus saved every step still grows,
# that no X request failed, and that what the window shows once settled is the frame drawn.
#   resize_check.sh GROVE SCREENSHOT_CHECK SCRIPT USERDIR
set -u
grove=$1 check=$2 script=$3 user=$4
rm -rf "$user"
mkdir -p "$user"
cd "$user"
"$grove" --script "$script" --user-data "$user" >"$user/output.txt" 2>&1 &
pid=$!
finish() { kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; }
fail() { echo "resize_check: $1" >&2; cat "$user/output.txt" >&2; finish; exit 1; }
focus() { sed -n 's/.*"focus": *\([0-9]*\).*/\1/p' "$user/MoneyData.json"; }

tries=0
until [ -f "$user/session-started.png" ]; do
  tries=$((tries + 1))
  { [ $tries -le 600 ] && kill -0 $pid 2>/dev/null; } || fail "the session never started"
  sleep 0.1
done
window=$(xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window found"
i=0
while [ $i -lt 60 ]; do
  xdotool windowsize "$window" $((400 + (i * 37) % 400)) $((400 + (i * 53) % 500)) 2>/dev/null
  sleep 0.00$((i % 7))
  i=$((i + 1))
done
xdotool windowsize "$window" 720 960
sleep 2
kill -0 $pid 2>/dev/null || fail "the program ended while the window was resized"
before=$(focus)
sleep 3
after=$(focus)
echo "focus: $before, then $after three seconds later"
[ "$after" -gt "$before" ] || fail "the countdown stopped after the window was resized"
! grep -q "X Error" "$user/output.txt" || fail "an X request failed"
tries=0
until [ -f "$user/settled-shown.png" ]; do
  tries=$((tries + 1))
  [ $tries -le 300 ] || fail "no picture of the settled window"
  sleep 0.1
done
finish
"$check" --same "$user/settled.png" "$user/settled-shown.png" || fail "the window does not show the frame drawn"
echo "resize_check: ok"
