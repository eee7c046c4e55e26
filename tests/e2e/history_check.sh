#!/bin/sh
# Runs automation scripts one after another on one per-user folder, each at its own calendar moment,
# then checks lines of the session log, of the set-aside copy, and of the program's log.
#   history_check.sh GROVE USERDIR [seed FILE TEXT | copy FILE SOURCE]... [run ISO-8601 SCRIPT]...
#                    [line N REGEX | aside N REGEX | report REGEX]...
# TEXT may hold \n escapes and is written without a final newline; REGEX is an extended one.
set -eu
grove=$1 user=$2
shift 2
rm -rf "$user"
mkdir -p "$user"
while [ $# -gt 0 ] && { [ "$1" = seed ] || [ "$1" = copy ]; }; do
  if [ "$1" = seed ]; then printf '%b' "$3" > "$user/$2"; else cp "$3" "$user/$2"; fi
  shift 3
done
while [ $# -gt 0 ] && [ "$1" = run ]; do
  "$grove" --headless --virtual-time --wall-clock "$2" --script "$3" --user-data "$user"
  shift 3
done
status=0
fail() {
  echo "history_check: $1; $2 holds:" >&2
  cat "$2" >&2 2>/dev/null || echo "(no such file)" >&2
  status=1
}
while [ $# -gt 0 ]; do
  case $1 in
    line) file=$user/FocusLog.jsonl ;;
    aside) file=$(ls "$user"/FocusLog.corrupt-*.jsonl 2>/dev/null | head -n 1) ;;
    report) grep -Eq "$2" "$user/grove.log" || fail "grove.log should match $2" "$user/grove.log"; shift 2; continue ;;
    *) echo "history_check: unknown word \"$1\"" >&2; exit 2 ;;
  esac
  sed -n "$2p" "$file" | grep -Eq "$3" || fail "line $2 should match $3" "${file:-no copy set aside}"
  shift 3
done
exit $status
