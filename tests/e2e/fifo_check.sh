#!/bin/sh
# A FIFO in place of an application data file never stops the game: opening one to read waits for
# a writer forever. Each file named is replaced by a FIFO in a copy of the data in turn, and the
# game must end by itself (the file's loader reports it) long before the timeout.
#   fifo_check.sh GROVE DATA SCRIPT WORKDIR FILE...
set -u
grove=$1 data=$2 script=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
cp -a "$data" "$work/app"
failed=0
for file in "$@"; do
  mv "$work/app/$file" "$work/saved"
  mkfifo "$work/app/$file"
  rm -rf "$work/user"
  timeout 120 "$grove" --headless --virtual-time --app-data "$work/app" --user-data "$work/user" --script "$script" \
    >"$work/output.txt" 2>&1
  status=$?
  rm "$work/app/$file"
  mv "$work/saved" "$work/app/$file"
  if [ $status -eq 124 ]; then
    echo "fifo_check: a FIFO at $file stopped the game" >&2
    failed=1
  else
    echo "fifo_check: $file: the game ended by itself (status $status)"
  fi
done
exit $failed
