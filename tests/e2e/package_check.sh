#!/bin/sh
# The Debian package as a user gets it: built by CPack from this build, listed, unpacked into a
# scratch root and run from there with no --app-data, saving into a scratch XDG_DATA_HOME.
#   package_check.sh BUILD_DIR WORKDIR SCREENSHOT_COPY
set -u
build=$1 work=$2 shot_copy=$3
here=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work" && mkdir -p "$work/home"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/cpack/grove_*.deb) || exit 1
"$here/tools/package-size.sh" "$deb"

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents.txt"
for path in ./usr/games/grove ./usr/share/games/grove/SceneInfo.json ./usr/share/games/grove/Scenes/ \
    ./usr/share/games/grove/ui ./usr/share/games/grove/Fonts/NotoSansCJK-Regular.otf \
    ./usr/share/applications/grove.desktop ./usr/share/doc/grove/copyright ./usr/share/doc/grove/changelog.gz \
    ./usr/share/man/man6/grove.6.gz \
    ./usr/share/icons/hicolor/48x48/apps/grove.png ./usr/share/icons/hicolor/64x64/apps/grove.png \
    ./usr/share/icons/hicolor/128x128/apps/grove.png ./usr/share/icons/hicolor/192x192/apps/grove.png \
    ./usr/share/icons/hicolor/256x256/apps/grove.png \
    ./usr/share/icons/hicolor/512x512/apps/grove.png; do
  grep -qxF "$path" "$work/contents.txt" || bad "the package lacks $path"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$work/contents.txt" || bad "the package lacks the metainfo"
grep -v -e '^\./usr/games/' -e '^\./usr/share/games/grove/' -e '^\./usr/share/applications/' -e '^\./usr/share/icons/' \
  -e '^\./usr/share/metainfo/' -e '^\./usr/share/doc/grove/' -e '^\./usr/share/man/' -e '^\./$' -e '^\./usr/$' -e '^\./usr/share/$' \
  -e '^\./usr/share/games/$' -e '^\./usr/share/doc/$' "$work/contents.txt" >"$work/stray.txt" &&
  bad "the package holds files outside its layout: $(cat "$work/stray.txt")"
grep '\.tt[cf]$' "$work/contents.txt" && bad "the package holds a whole font, not the game's cut"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libsdl2-2\.0-0' || bad "the dependencies name no SDL runtime: $depends"
echo "$depends" | grep -q -e '-dev\b' -e 'fonts-noto' && bad "the dependencies name build packages: $depends"

dpkg -x "$deb" "$work/root" || exit 1
# From the unpacked root only: nothing tells it where the data is, and the saves go to XDG_DATA_HOME.
(cd "$work" && HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$work/root/usr/games/grove" --headless --virtual-time \
  --frames 48 --screenshot "$work/first-screen.png" >"$work/run.log" 2>&1)
status=$?
[ $status -eq 0 ] || bad "the unpacked program exits with $status: $(tail -n 5 "$work/run.log")"
grep -qF "saves are kept in $work/xdg/grove (from XDG_DATA_HOME)" "$work/xdg/grove/grove.log" 2>/dev/null ||
  bad "no log in $work/xdg/grove saying the saves are kept there"
ls "$work"/xdg/grove/*.json >/dev/null 2>&1 || bad "no save written in $work/xdg/grove"
[ -z "$(ls -A "$work/home")" ] || bad "the program wrote into HOME: $(ls -A "$work/home")"
[ -s "$work/first-screen.png" ] && cp "$work/first-screen.png" "$shot_copy"

# Hints too: two main categories put the entry in two menus.
validation=$(desktop-file-validate "$work/root/usr/share/applications/grove.desktop") &&
  [ -z "$validation" ] || bad "desktop-file-validate says: $validation"
echo "$depends" | grep -q 'libnotify' && bad "notifications are optional, yet the dependencies name libnotify"
dpkg-deb -f "$deb" Recommends | grep -q 'libnotify4' || bad "the package does not recommend libnotify4"
# Every option's whole explanation, also where --help goes on over a second line.
zcat "$work/root/usr/share/man/man6/grove.6.gz" | grep -q 'none on a software rasteriser or headless' ||
  bad "the manual page cuts the --multisample explanation"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  bad "appstreamcli refuses the metainfo: $(cat "$work/appstream.txt")"
exit $fail
