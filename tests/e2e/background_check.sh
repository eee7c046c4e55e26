#!/bin/sh
# The focus countdown stops while the window is in the background. Runs grove in its real window on
# the real clock (under xvfb-run), starts a session, unmaps the window for four seconds and maps it
# again; the focus saved every step must not grow while unmapped and must grow once it shows again.
#   background_check.sh GROVE SCRIPT USERDIR
set -u
grove=$1 script=$2 user=$3
rm -rf "$user"
mkdir -p "$user"
cd "$user"
"$grove" --script "$script" --user-data "$user" >"$user/output.txt" 2>&1 &
pid=$!
finish() { kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; }
fail() { echo "background_check: $1" >&2; cat "$user/output.txt" >&2; finish; exit 1; }
focus() { sed -n 's/.*"focus": *\([0-9]*\).*/\1/p' "$user/MoneyData.json"; }

tries=0
until [ -f "$user/session-started.png" ]; do
  tries=$((tries + 1))
  { [ $tries -le 600 ] && kill -0 $pid 2>/dev/null; } || fail "the session never started"
  sleep 0.1
done
window=$(xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window found"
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
