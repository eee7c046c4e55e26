#!/bin/sh
# The command line as a user meets it: --help lists exactly the README's flags, --version answers,
# and each bad command line ends with status 2 and one line naming the fault and the help hint.
#   command_line.sh GROVE README WORKDIR
set -u
grove=$1 readme=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

"$grove" --help >"$work/help.txt" 2>"$work/help.err"
[ $? -eq 0 ] || bad "--help exits with $?"
[ -s "$work/help.err" ] && bad "--help writes to standard error: $(cat "$work/help.err")"
head -n 1 "$work/help.txt" | grep -qx 'usage: grove \[options\]' || bad "--help starts with $(head -n 1 "$work/help.txt")"
# One line a flag, and the same flags as the README's table, with its words.
sed -n 's/^  \(--[a-z-]*\).*/\1/p' "$work/help.txt" | sort >"$work/help-flags.txt"
sed -n 's/^| `\(--[a-z-]*\)[^|]*| \(.*\) |$/\1/p' "$readme" | sort >"$work/readme-flags.txt"
diff "$work/readme-flags.txt" "$work/help-flags.txt" >"$work/flags.diff" ||
  bad "the flags of --help and the README differ (< README, > --help): $(cat "$work/flags.diff")"
while IFS= read -r flag; do
  meaning=$(sed -n "s/^  $flag [A-Z ]*\(.*\)/\1/p" "$work/help.txt" | sed 's/ (default.*//')
  grep -F -- "| \`$flag" "$readme" | tr -d '`' | grep -qF -- "$meaning" || bad "the README does not say \"$meaning\" for $flag"
done <"$work/readme-flags.txt"

version=$("$grove" --version)
[ $? -eq 0 ] || bad "--version exits non-zero"
echo "$version" | grep -qx 'grove [0-9]*\.[0-9]*\.[0-9]*' || bad "--version says \"$version\""

check_refused() { # WANT ARGS...
  want=$1; shift
  "$grove" --headless --virtual-time --user-data "$work/user" "$@" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  [ $status -eq 2 ] || bad "grove $* exits with $status, not 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || bad "grove $* says more than one line: $(cat "$work/err.txt")"
  grep -qF -- "$want" "$work/err.txt" || bad "grove $* says \"$(cat "$work/err.txt")\", not \"$want\""
  grep -qF 'grove --help lists the options' "$work/err.txt" || bad "grove $* gives no help hint"
  [ -s "$work/out.txt" ] && bad "grove $* writes to standard output"
  [ -e "$work/user" ] && bad "grove $* made the save folder"
}
check_refused '--frames expects a whole number from 0 to 9223372036854775807, got "abc"' --frames abc
check_refused '--frames needs a value' --frames
check_refused 'unknown option "--nonsense"' --nonsense
exit $fail
