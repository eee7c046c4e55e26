#!/usr/bin/env bash
# Whole-process measurements of the real clock's frame pacing:
#  1. 120 frames at 1 frame per second must take 119 s ± 0.2 s of wall time (the first frame is due at
#     once; no drift);
#  2. an idle run at 24 frames per second for 10 s: CPU use from /usr/bin/time -v.
# Usage: tools/bench-pacing.sh [path/to/grove]
set -euo pipefail
grove=${1:-build/grove}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "== 120 frames at 1 fps (takes two minutes)"
start=$(date +%s.%N)
"$grove" --headless --scene Pacing1fps --frames 120 --user-data "$data" >/dev/null
end=$(date +%s.%N)
echo "wall seconds: $(echo "$end - $start" | bc -l)"

echo "== idle at 24 fps for 10 s (240 frames)"
/usr/bin/time -v "$grove" --headless --frames 240 --user-data "$data" 2>&1 >/dev/null |
  grep -E 'Elapsed|User time|System time|Percent of CPU|Voluntary context|Maximum resident'
