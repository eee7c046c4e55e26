#!/bin/sh
# Runs one automation script on a fresh per-user folder, then checks members of the save files.
#   focus_check.sh GROVE SCRIPT USERDIR [seed FILE JSON | empty FILE | folder NAME]... [expect FILE MEMBER VALUE]...
# "seed" writes a save file before the run, "empty" an empty one, "folder" puts a folder where the
# saver wants a file (so that save fails); "expect" requires `"MEMBER": VALUE` in FILE afterwards.
set -eu
grove=$1 script=$2 user=$3
shift 3
rm -rf "$user"
mkdir -p "$user"
while [ $# -gt 0 ]; do
  case $1 in
    seed) printf '%s\n' "$3" > "$user/$2"; shift 3 ;;
    empty) : > "$user/$2"; shift 2 ;;
    folder) mkdir -p "$user/$2"; shift 2 ;;
    *) break ;;
  esac
done
"$grove" --headless --virtual-time --script "$script" --user-data "$user"
status=0
while [ $# -gt 0 ]; do
  [ "$1" = expect ] || { echo "focus_check: unknown word \"$1\"" >&2; exit 2; }
  file=$user/$2
  if ! grep -Eq "\"$3\": *$4([,}[:space:]]|\$)" "$file" 2>/dev/null; then
    echo "focus_check: $2 should hold \"$3\": $4; it holds:" >&2
    cat "$file" >&2 2>/dev/null || echo "(no such file)" >&2
    status=1
  fi
  shift 4
done
exit $status
