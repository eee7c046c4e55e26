#!/bin/sh
# Prints a Debian package's file size, its installed size and, next to it, the application data's.
#   package-size.sh DEB
set -eu
deb=$1
data=$(dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/share\/games\/grove\// && $1 !~ /^d/ { sum += $3 } END { print int((sum + 1023) / 1024) }')
echo "$(basename "$deb"): $(( ($(stat -c %s "$deb") + 1023) / 1024 )) KiB to download," \
  "$(dpkg-deb -f "$deb" Installed-Size) KiB installed, of which the data (/usr/share/games/grove) $data KiB"
