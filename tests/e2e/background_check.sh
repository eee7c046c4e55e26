#!/bin/sh
# The focus countdown stops while the window is in the background. Runs grove in its real window on
# the real clock (under xvfb-run), starts a session, unmaps the window for four seconds and maps it
# again; the focus saved every step must not grow while unmapped and must grow once it shows again.
#   background_check.sh GROVE SCRIPT USERDIR
set -u
check_name=background_check
. "$(dirname "$0")/window_session.sh"
start_window_session "$1" "$2" "$3"
sleep 2
before_hide=$(focus)
xdotool windowunmap --sync "$window"
# One step may already be under way when the window goes.
sleep 1
hidden_start=$(focus)
sleep 4
hidden_end=$(focus)
xdotool windowmap --sync "$window"
sleep 3
shown_again=$(focus)
finish
echo "focus: $before_hide before hiding, $hidden_start..$hidden_end while hidden, $shown_again after showing"
[ "$hidden_start" -gt 0 ] && [ "$before_hide" -lt "$hidden_start" -o "$before_hide" -eq "$hidden_start" ] ||
  fail "no focus was saved before hiding"
[ "$hidden_end" -eq "$hidden_start" ] || fail "the countdown ran on while the window was hidden"
[ "$shown_again" -gt "$hidden_end" ] || fail "the countdown did not go on once the window showed again"
echo "background_check: ok"
