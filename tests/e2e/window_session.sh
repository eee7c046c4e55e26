# Sourced by the window checks that drive a running session from outside: starts grove in its real
# window on the real clock with SCRIPT (which writes session-started.png once the session runs) in a
# fresh USERDIR, waits for that picture and finds the window. Sets pid and window, and defines
# finish, fail (with the check's name in $check_name) and focus (the focus saved last). FOCUS_TIME_DATA,
# when given, is the saved focus settings the session starts from.
#   start_window_session GROVE SCRIPT USERDIR [FOCUS_TIME_DATA]
finish() { kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; }
fail() { echo "$check_name: $1" >&2; cat "$user/output.txt" >&2; finish; exit 1; }
focus() { sed -n 's/.*"focus": *\([0-9]*\).*/\1/p' "$user/MoneyData.json"; }

start_window_session() {
  user=$3
  rm -rf "$user"
  mkdir -p "$user"
  [ -z "${4:-}" ] || printf '%s' "$4" >"$user/FocusTimeData.json"
  cd "$user"
  "$1" --script "$2" --user-data "$user" >"$user/output.txt" 2>&1 &
  pid=$!
  tries=0
  until [ -f "$user/session-started.png" ]; do
    tries=$((tries + 1))
    { [ $tries -le 600 ] && kill -0 $pid 2>/dev/null; } || fail "the session never started"
    sleep 0.1
  done
  window=$(xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "no window found"
}
