#!/bin/sh
# Runs grove on one odd input or surrounding and checks how it ends.
#   bad_input.sh GROVE CASE WORKDIR
# A refused case must exit non-zero (not by a signal), say what was wrong in a few short lines and
# write nothing into the real save folder; an accepted case must exit 0 and log where the saves live.
set -u
grove=$1 case=$2 work=$3
rm -rf "$work"
mkdir -p "$work/user" "$work/home"
out=$work/output.txt
run="$grove --headless --virtual-time --frames 3"
expect_ok=false
data=$(dirname "$grove")/data

# An application data folder of links to the built one; own DIR makes DIR a real folder (of links) to edit.
app=$work/app
mkdir -p "$app"
for entry in "$data"/*; do ln -s "$entry" "$app/"; done
own() {
  rm "$app/$1" && mkdir "$app/$1"
  for entry in "$data/$1"/*; do ln -s "$entry" "$app/$1/"; done
}
nested() { # an object tree $1 levels deep
  i=0; while [ $i -lt "$1" ]; do printf '{"name":"L","children":['; i=$((i + 1)); done
  printf '{}'
  i=0; while [ $i -lt "$1" ]; do printf ']}'; i=$((i + 1)); done
}
# Accepted runs say where the saves live in the log file there.
log=

case $case in
  empty_user_data) want='--user-data needs a value, got an empty one'
    HOME=$work/home $run --user-data "" >"$out" 2>&1 ;;
  script_folder) want='is a folder, not a file'
    $run --user-data "$work/user" --script "$work" >"$out" 2>&1 ;;
  script_dev_null) want='the script runs nothing'
    $run --user-data "$work/user" --script /dev/null >"$out" 2>&1 ;;
  frames_overflow) want='--frames expects a whole number from 0 to 9223372036854775807'
    $run --user-data "$work/user" --frames 99999999999999999999 >"$out" 2>&1 ;;
  seed_overflow) want='--seed expects a whole number from 0 to 4294967295'
    $run --user-data "$work/user" --seed 99999999999 >"$out" 2>&1 ;;
  script_seconds_nan) want='seconds expects a number of 0 or more, found "nan"'
    printf 'frames 1\nseconds nan\n' >"$work/s.script"
    $run --user-data "$work/user" --script "$work/s.script" >"$out" 2>&1 ;;
  script_frames_nul) want='the line holds the control byte "\x00" at byte 9'
    printf 'frames 2\000\n' >"$work/s.script"
    $run --user-data "$work/user" --script "$work/s.script" >"$out" 2>&1 ;;
  script_huge_line) want='is larger than 1 MiB; it is not a script'
    { printf 'click '; head -c 10485760 /dev/zero | tr '\000' x; printf '\n'; } >"$work/s.script"
    $run --user-data "$work/user" --script "$work/s.script" >"$out" 2>&1 ;;
  long_scene_name) want='…" (20000 bytes)'
    $run --user-data "$work/user" --scene "$(head -c 20000 /dev/zero | tr '\000' s)" >"$out" 2>&1 ;;
  gone_working_folder_relative) want='--user-data "saves" is relative, and the working folder cannot be read'
    mkdir "$work/gone" && cd "$work/gone" && rmdir "$work/gone"
    $run --user-data saves >"$out" 2>&1 ;;
  gone_working_folder) expect_ok=true want="saves are kept in $work/user (from --user-data)" log=$work/user
    mkdir "$work/gone" && cd "$work/gone" && rmdir "$work/gone"
    $run --user-data "$work/user" >"$out" 2>&1 ;;
  home_unset) expect_ok=true want="saves are kept in $work/xdg/grove (from XDG_DATA_HOME)" log=$work/xdg/grove
    env -u HOME XDG_DATA_HOME="$work/xdg" $run >"$out" 2>&1 ;;
  relative_xdg) expect_ok=true want="saves are kept in $work/home/.local/share/grove (from HOME)"
    log=$work/home/.local/share/grove
    HOME=$work/home XDG_DATA_HOME=relative/data $run >"$out" 2>&1 ;;
  deep_scene) want='Scenes/Deep.json: nested deeper than 64 levels'
    own Scenes
    { printf '{"objects":['; nested 30000; printf ']}'; } >"$app/Scenes/Deep.json"
    $run --user-data "$work/user" --app-data "$app" --scene Deep >"$out" 2>&1 ;;
  missing_canvas) want='grove cannot start: the built-in resource "UI/Canvas" is missing or broken'
    own Resources && own Resources/UI && rm "$app/Resources/UI/Canvas.json"
    $run --user-data "$work/user" --app-data "$app" >"$out" 2>&1 ;;
  unreadable_canvas) want='grove cannot start: the built-in resource "UI/Canvas" is missing or broken'
    own Resources && own Resources/UI && rm "$app/Resources/UI/Canvas.json"
    printf '{"name": "Canvas", ' >"$app/Resources/UI/Canvas.json"
    $run --user-data "$work/user" --app-data "$app" >"$out" 2>&1 ;;
  canvas_without_layer) want='grove cannot start: the built-in resource "UI/Canvas" has no layer object "Middle"'
    own Resources && own Resources/UI && rm "$app/Resources/UI/Canvas.json"
    sed 's/"Middle"/"Centre"/' "$data/Resources/UI/Canvas.json" >"$app/Resources/UI/Canvas.json"
    $run --user-data "$work/user" --app-data "$app" >"$out" 2>&1 ;;
  *) echo "bad_input: unknown case $case" >&2; exit 2 ;;
esac
status=$?
cd "$work"

fail() { echo "bad_input $case: $1" >&2; head -c 4000 "$out" >&2; exit 1; }
if $expect_ok; then
  [ "$status" -eq 0 ] || fail "exited $status, expected 0"
else
  [ "$status" -ne 0 ] || fail "exited 0, expected a refusal"
  [ "$status" -lt 128 ] || fail "ended by signal $((status - 128))"
  [ "$(wc -c <"$out")" -lt 2000 ] || fail "printed $(wc -c <"$out") bytes; a refusal is a short message"
  [ -z "$(ls -A "$work/home")" ] || fail "wrote into the home folder"
fi
[ -z "$log" ] || cat "$log/grove.log" >>"$out"
grep -qF -- "$want" "$out" || fail "the output does not say: $want"
if grep -q "terminate called\|filesystem_error\|AddressSanitizer\|runtime error" "$out"; then fail "crashed"; fi
echo "bad_input $case: ok"
