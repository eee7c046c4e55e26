#!/usr/bin/env bash
# Start-up and memory against the floor (an SDL window that only clears and presents), in one X server:
#  1. five starts to the login panel: when grove's first frames were done (its log's "start-up:" line;
#     the login panel is on screen from frame 2) and when the floor's first frame was presented;
#  2. peak memory of a start through login into the cultivation scene, and of the floor.
# Usage: tools/bench-startup.sh [build dir]   (runs itself under xvfb-run when there is no display)
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/bench-window.sh"
printf 'seconds 1\nquit\n' > "$work/start.script"
printf 'seconds 3\nclick btnStart\nseconds 5\nquit\n' > "$work/enter.script"

echo "== first frames (ms from the start of main)"
for i in 1 2 3 4 5; do
  rm -rf "$work/u"
  "$build/grove" --script "$work/start.script" --user-data "$work/u" >/dev/null 2>&1
  grep -o 'start-up:.*' "$work/u/grove.log"
  "$build/bench/grove_floor" 1 2>&1 | grep -o 'floor:.*'
done

echo "== peak memory"
rm -rf "$work/u"
/usr/bin/time -f 'grove, login to the cultivation scene: %M KB' \
  "$build/grove" --script "$work/enter.script" --user-data "$work/u" 2>&1 >/dev/null | grep -o 'grove, .*'
/usr/bin/time -f 'floor, 3 frames: %M KB' "$build/bench/grove_floor" 3 10 2>&1 | grep -o 'floor, .*'
