#!/usr/bin/env bash
# Installs every system package Grove needs to build, run and test on Debian 12.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format lld
  libsdl2-dev libglm-dev nlohmann-json3-dev libfreetype-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libgl1-mesa-dri
  xvfb xauth xdotool fonts-noto-cjk vorbis-tools
  fonttools lintian desktop-file-utils appstream dpkg-dev
  libnotify4 notification-daemon dbus-daemon dbus-bin x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
