#!/usr/bin/env bash
# Memory of a long march: a team of five enters the battle through the real flow, clears the ambush and
# marches on, headless on the virtual clock (the null renderer, no audio device), for 5 and for 30
# minutes of game time; each run's peak memory and CPU time from /usr/bin/time -v. The march script of
# the suite (tests/e2e/battle_march.script) checks meanwhile that the ground keeps coming from the
# same two pooled pieces.
# Usage: tools/bench-battle-march.sh [build dir]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for minutes in 5 30; do
  # The suite's script marches 30 minutes: 2 before the first check, 28 after it.
  sed "s/^seconds 1680$/seconds $(( minutes * 60 - 120 ))/" "$here/tests/e2e/battle_march.script" > "$work/march.script"
  rm -rf "$work/u"
  /usr/bin/time -v "$build/grove" --headless --virtual-time --seed 7 --script "$work/march.script" --user-data "$work/u" \
    >/dev/null 2>"$work/time.txt"
  printf '%2d minutes: peak RSS %s KB, CPU %s s user + %s s system, wall %s\n' "$minutes" \
    "$(grep -oP 'Maximum resident set size \(kbytes\): \K[0-9]+' "$work/time.txt")" \
    "$(grep -oP 'User time \(seconds\): \K[0-9.]+' "$work/time.txt")" \
    "$(grep -oP 'System time \(seconds\): \K[0-9.]+' "$work/time.txt")" \
    "$(grep -oP 'Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): \K.*' "$work/time.txt")"
done
