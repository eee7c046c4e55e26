#!/bin/sh
# A window dragged to new sizes while a focus session runs keeps running, keeps paying and shows the
# frame it draws: runs grove in its real window on the real clock (under xvfb-run) with
# resize_session.script, resizes the window sixty times a few milliseconds apart (as a live drag
# does), then checks that the program is still there, that the focus saved every step still grows,
# that no X request failed, and that what the window shows once settled is the frame drawn.
#   resize_check.sh GROVE SCREENSHOT_CHECK SCRIPT USERDIR
set -u
check_name=resize_check
check=$2
. "$(dirname "$0")/window_session.sh"
start_window_session "$1" "$3" "$4"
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
