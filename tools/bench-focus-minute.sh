#!/usr/bin/env bash
# One real minute of a focus session against the floor, each read inside a single run, so that
# start-up and the way into the session stay out of the figures:
#  - CPU per real minute: the time on a CPU of all the process's threads (/proc/PID/task/*/schedstat)
#    read just after one money save and again just after the save some SPAN seconds later, scaled
#    to 60 s, in the game window;
#  - the floor: `grove_floor` presenting one frame a second in the same X server, read the same way
#    over the same span of its run;
#  - the engine's own CPU per focus frame: the same session headless (null renderer, real clock),
#    divided by the seconds of focus paid between the two reads;
#  - main-thread wake-ups a second: voluntary context switches of the main thread over each span.
# Takes about two and a half minutes. Usage: tools/bench-focus-minute.sh [build dir] [SPAN, default 40]
set -euo pipefail
build=${1:-build}
span=${2:-40}
source "$(dirname "$0")/bench-window.sh"
intro='seconds 3\nclick btnStart\nseconds 3\nclick CultivateBotPanel/imgBar/btnFocus\nseconds 1\nclick btuStartFocus\n'
# A session step is one frame a second: the span, the seconds before the first read, some to spare.
printf "${intro}frames $((span + 25))\nquit\n" > "$work/session.script"

# "seconds cpu-nanoseconds main-thread-wake-ups" of process $1 now.
sample() {
  local now cpu wake
  now=$(date +%s.%N)
  cpu=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f", ns}')
  wake=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status")
  echo "$now $cpu $wake"
}
mtime() { stat -c %.9Y "$1" 2>/dev/null || echo 0; }
focus() { sed -n 's/.*"focus": *\([0-9]*\).*/\1/p' "$1" 2>/dev/null || true; }
# Returns once file $1 has been replaced by the next save; fails when process $2 ends first.
next_save() {
  local before; before=$(mtime "$1")
  while [ "$(mtime "$1")" = "$before" ]; do
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.01
  done
}
# Prints "seconds cpu-seconds wake-ups focus-paid" between two saves of a session run of grove
# with the extra flags $@, SPAN seconds apart; the session's first seconds are left out.
session_span() {
  local user="$work/u$RANDOM"
  "$build/grove" "$@" --script "$work/session.script" --user-data "$user" >/dev/null 2>&1 &
  local pid=$! money="$user/MoneyData.json" tries=0
  until [ "$(focus "$money")" ] && [ "$(focus "$money")" -ge 10003 ]; do
    tries=$((tries + 1))
    { [ $tries -le 3000 ] && kill -0 $pid 2>/dev/null; } || { echo "the session never started" >&2; exit 1; }
    sleep 0.02
  done
  next_save "$money" $pid
  local a f1; a=$(sample $pid); f1=$(focus "$money")
  sleep "$((span - 1))"
  next_save "$money" $pid
  local b f2; b=$(sample $pid); f2=$(focus "$money")
  wait $pid || true
  echo "$a $b $f1 $f2" | awk '{printf "%.3f %.4f %d %d\n", $4 - $1, ($5 - $2) / 1e9, $6 - $3, $8 - $7}'
}
floor_span() {
  "$build/bench/grove_floor" "$((span + 15))" 1 2>/dev/null &
  local pid=$!
  sleep 8
  local a; a=$(sample $pid)
  sleep "$span"
  local b; b=$(sample $pid)
  wait $pid || true
  echo "$a $b" | awk '{printf "%.3f %.4f %d\n", $4 - $1, ($5 - $2) / 1e9, $6 - $3}'
}

read -r w_s w_cpu w_wake _ < <(session_span)
read -r f_s f_cpu f_wake < <(floor_span)
read -r n_s n_cpu n_wake n_paid < <(session_span --headless)

per_minute() { echo "$1 $2" | awk '{printf "%.3f", $1 / $2 * 60}'; }
per_second() { echo "$1 $2" | awk '{printf "%.1f", $1 / $2}'; }
w_min=$(per_minute "$w_cpu" "$w_s")
f_min=$(per_minute "$f_cpu" "$f_s")
echo "focus minute in the window: $w_min s CPU a real minute (read over $w_s s between two saves)"
echo "floor at 1 fps:             $f_min s CPU a real minute (read over $f_s s); ratio $(echo "$w_min $f_min" | awk '{printf "%.1f", $1 / $2}')x"
echo "engine, null renderer:      $(echo "$n_cpu $n_paid" | awk '{printf "%.2f", $1 / ($2 > 0 ? $2 : 1) * 1000}') ms CPU a focus frame ($n_paid frames over $n_s s)"
echo "main-thread wake-ups a second: $(per_second "$w_wake" "$w_s") in the window, $(per_second "$n_wake" "$n_s") headless, floor $(per_second "$f_wake" "$f_s")"
