#!/bin/sh
# A signal ends the program in order: with the settings panel open and changed, SIGTERM or SIGINT
# quits at the next frame, and the saves hold what the panel showed. SIGKILL ends it at once, with
# no teardown: the saves hold the changes all the same, as each is saved when it is made.
#   quit_signal.sh GROVE SCRIPT USERDIR TERM|INT|KILL
set -u
grove=$1 script=$2 user=$3 signal=$4
rm -rf "$user"
mkdir -p "$user"
cd "$user"
# On the real clock, so the program is still running when the signal comes.
"$grove" --headless --script "$script" --user-data "$user" >"$user/output.txt" 2>&1 &
pid=$!
# The script takes a screenshot once the settings are changed, then waits.
tries=0
while [ ! -f "$user/settings-changed.png" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
    echo "quit_signal: the script never reached its screenshot" >&2
    cat "$user/output.txt" >&2
    kill -KILL $pid 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
kill -$signal $pid
wait $pid
status=$?
case $signal in TERM) want=143 ;; INT) want=130 ;; KILL) want=137 ;; esac
[ $status -eq $want ] || { echo "quit_signal: exited $status, expected $want" >&2; cat "$user/output.txt" >&2; exit 1; }
grep -Eq '"focusTime": *1620[,}]' "$user/FocusTimeData.json" &&
  grep -Eq '"autoFocus": *true[,}]' "$user/FocusTimeData.json" || {
  echo "quit_signal: the settings shown were not saved:" >&2
  cat "$user/FocusTimeData.json" >&2
  exit 1
}
[ $signal = KILL ] || grep -q "signal .* received: quitting" "$user/grove.log" ||
  { echo "quit_signal: no log line for the signal" >&2; exit 1; }
echo "quit_signal $signal: ok"
