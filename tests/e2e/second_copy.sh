#!/bin/sh
# Two copies of the game on one per-user folder: the second says so in one line and exits non-zero
# without touching a file; once the first is killed (kill -9, no teardown), a new copy starts.
#   second_copy.sh GROVE SCRIPT USERDIR
set -u
grove=$1 script=$2 user=$3
rm -rf "$user"
mkdir -p "$user"
cd "$user"
"$grove" --headless --script "$script" --user-data "$user" >"$user/first.txt" 2>&1 &
pid=$!
tries=0
while [ ! -f "$user/settings-changed.png" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
    echo "second_copy: the first copy never reached its screenshot" >&2
    cat "$user/first.txt" >&2
    kill -KILL $pid 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
snapshot() { (cd "$user" && for f in $(ls -A | grep -v '^second.txt$'); do printf '%s ' "$f"; stat -c '%s %Y %i' "$f"; cksum <"$f"; done); }
# The first copy is held still meanwhile, so every change would be the second's.
kill -STOP $pid
before=$(snapshot)
"$grove" --headless --virtual-time --frames 5 --user-data "$user" >"$user/second.txt" 2>&1
status=$?
after=$(snapshot)
kill -KILL $pid 2>/dev/null
wait $pid 2>/dev/null
[ $status -ne 0 ] || { echo "second_copy: the second copy ran (status 0)" >&2; exit 1; }
[ "$(wc -l <"$user/second.txt")" -eq 1 ] && grep -q "another copy of the game is using" "$user/second.txt" || {
  echo "second_copy: expected one line saying another copy runs, got:" >&2
  cat "$user/second.txt" >&2
  exit 1
}
[ "$before" = "$after" ] || {
  echo "second_copy: the second copy changed the folder:" >&2
  echo "$before" >&2
  echo "--- after:" >&2
  echo "$after" >&2
  exit 1
}
# The lock goes with the process, however it ends.
"$grove" --headless --virtual-time --frames 5 --user-data "$user" >"$user/third.txt" 2>&1 || {
  echo "second_copy: no copy could start after the first was killed:" >&2
  cat "$user/third.txt" >&2
  exit 1
}
echo "second_copy: ok"
