#!/usr/bin/env bash
# One real minute of a focus session in the window, against the floor at one frame per second:
#  - CPU seconds: the same script with and without the minute (60 frames at 1 fps), subtracted;
#  - the floor: `grove_floor 60 1` in the same X server;
#  - wake-ups: voluntary context switches of grove's main thread over 30 s inside the minute.
# Takes about three minutes. Usage: tools/bench-focus-minute.sh [build dir]
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/bench-window.sh"
intro='seconds 3\nclick btnStart\nseconds 3\nclick CultivateBotPanel/imgBar/btnFocus\nseconds 1\nclick btuStartFocus\n'
printf "${intro}frames 60\nquit\n" > "$work/with.script"
printf "${intro}quit\n" > "$work/without.script"

cpu() { # prints user+sys seconds of one run of script $1
  rm -rf "$work/u"
  /usr/bin/time -f '%U %S' -o "$work/t" "$build/grove" --script "$1" --user-data "$work/u" >/dev/null 2>&1 &
  local runner=$!
  if [ "${2:-}" = probe ]; then
    sleep 20
    local pid; pid=$(pgrep -n -f "$build/grove --script $1" || true)
    local a; a=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
    sleep 30
    local b; b=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
    echo "main-thread wake-ups: $(( (b - a) / 30 )).$(( (b - a) * 10 / 30 % 10 )) a second" >&2
  fi
  wait $runner
  awk '{print $1 + $2}' "$work/t"
}
with=$(cpu "$work/with.script" probe)
without=$(cpu "$work/without.script")
/usr/bin/time -f '%U %S' -o "$work/t" "$build/bench/grove_floor" 60 1 2>/dev/null
floor=$(awk '{print $1 + $2}' "$work/t")
echo "focus minute: $(echo "$with - $without" | bc -l) s CPU (runs: $with and $without); floor: $floor s"
