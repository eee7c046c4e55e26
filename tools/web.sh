#!/usr/bin/env bash
# The browser build: installs what is missing (Debian's emscripten, Chromium for the tests, the source
# packages of SDL2 and FreeType), builds those two for WebAssembly once into a cache outside the clone,
# builds the game and writes the site to build-web/site/ (index.html at its root).
#   tools/web.sh              build the site
#   tools/web.sh serve [PORT] build it, then serve it on 127.0.0.1 (default port 8080)
#   tools/web.sh test         build it, then run the browser tests (tests/web) in headless Chromium
# GROVE_JOBS limits the build's parallelism; GROVE_WEB_CACHE moves the library cache.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${GROVE_JOBS:-$(nproc)}
build=${GROVE_WEB_BUILD:-$root/build-web}
cache=${GROVE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grove-web}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Debian's emscripten finds acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs

install_missing() {
  local packages=(emscripten chromium dpkg-dev vorbis-tools python3 cmake)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # npm comes with the machine's Node.js or from Debian.
  command -v npm >/dev/null || missing+=(npm)
  local sources=/etc/apt/sources.list.d/grove-deb-src.sources
  local update=""
  if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
    # Source packages come from the archive the machine already uses: its deb lines, as deb-src.
    write_source_lines | $sudo tee "$sources" >/dev/null
    update=yes
  fi
  [ ${#missing[@]} -eq 0 ] && [ -z "$update" ] && return
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# deb822 stanzas of type deb, and one-line "deb URI SUITE..." entries, turned into deb-src.
write_source_lines() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$(basename "$f")" = grove-deb-src.sources ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/Types: deb-src\nURIs: \1/p' "$f" |
      awk '/^URIs:/ { n = split($0, w, " "); i = 2
                      if (w[2] ~ /^\[/) { while (w[i] !~ /\]$/) i++; i++ }
                      print "URIs: " w[i]; print "Suites: " w[i + 1]; c = ""
                      for (j = i + 2; j <= n; j++) c = c " " w[j]
                      print "Components:" c; print ""; next } { print }'
  done
}

# The installed version of a source package's newest build in the archive, e.g. 2.26.5+dfsg-1.
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

# Unpacks source package $1 into $2 (once per version).
fetch_source() {
  local pkg=$1 dir=$2
  [ -d "$dir/src" ] && return
  rm -rf "$dir/fetch"
  mkdir -p "$dir/fetch"
  (cd "$dir/fetch" && apt-get source -qq "$pkg=$(source_version "$pkg")" >/dev/null 2>&1 ||
    apt-get source -qq "$pkg" >/dev/null)
  local unpacked
  unpacked=$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$unpacked" "$dir/src"
  rm -rf "$dir/fetch"
}

# SDL with only what the game uses: video with WebGL, events, audio through Web Audio, timers; no
# threads (they need cross-origin isolation), joysticks, haptics or sensors. Its configure step runs
# emcc once per check, which is most of its time.
build_sdl() {
  local dir=$cache/sdl2-$(source_version libsdl2)
  [ -f "$dir/prefix/lib/libSDL2.a" ] && { echo "$dir/prefix"; return; }
  fetch_source libsdl2 "$dir"
  rm -rf "$dir/build" "$dir/prefix"
  emcmake cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_LOADSO=OFF -DSDL_LOCALE=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF >"$dir/configure.log" 2>&1 ||
    { tail -n 30 "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log" >&2; exit 1; }
  cmake --install "$dir/build" >/dev/null
  echo "$dir/prefix"
}

# FreeType without the compression, PNG and shaping libraries: the game reads one OpenType outline font.
build_freetype() {
  local dir=$cache/freetype-$(source_version freetype)
  [ -f "$dir/prefix/lib/libfreetype.a" ] && { echo "$dir/prefix"; return; }
  fetch_source freetype "$dir"
  rm -rf "$dir/build" "$dir/prefix"
  emcmake cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$dir/configure.log" 2>&1 ||
    { tail -n 30 "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log" >&2; exit 1; }
  cmake --install "$dir/build" >/dev/null
  echo "$dir/prefix"
}

# The application data, laid out by the native asset generator and packer, with the music as Ogg
# Vorbis (the page downloads it: the 16-bit WAV is most of the data).
build_data() {
  local host=$build/host
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DGROVE_TESTS=OFF -DGROVE_BENCHMARKS=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target app_data render_data pages_data grove_packer
  rm -rf "$build/generated" "$build/data"
  cp -r "$host/generated" "$build/generated"
  local wav
  while IFS= read -r -d '' wav; do
    oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
    rm "$wav"
  done < <(find "$build/generated/Packages/music" -name '*.wav' -print0)
  cp -r "$host/data" "$build/data"
  "$host/grove_packer" --assets assets --generated "$build/generated" --out "$build/data" \
    --package ui --package music --package sound >/dev/null
}

build_program() {
  local sdl=$1 freetype=$2
  # Node 20 fetches on its own unless told not to, which emscripten's generated code trips over.
  emcmake cmake -S . -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release -DGROVE_TESTS=OFF -DGROVE_BENCHMARKS=OFF \
    -DGROVE_WEB_SDL2="$sdl" -DGROVE_WEB_FREETYPE="$freetype" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
  cmake --build "$build/wasm" -j "$jobs" --target grove
}

# A file's name with the start of its content's hash before the extension: grove.js -> grove.1a2b3c4d5e6f.js.
hashed_name() {
  local file=$1 name=$2
  echo "${name%%.*}.$(sha256sum "$file" | cut -c1-12).${name#*.}"
}

# The site: the page, the program and its data under hashed names, the manifest with the generated
# icons, the service worker that keeps them all, and the automation scripts.
write_site() {
  local site=$build/site new=$build/site.new
  rm -rf "$new"
  mkdir -p "$new/scripts"
  python3 /usr/share/emscripten/tools/file_packager.py "$build/grove.data" --preload "$build/data@/data" \
    --js-output="$build/grove.data.js" --no-node >/dev/null
  local wasm data data_js js
  wasm=$(hashed_name "$build/wasm/grove.wasm" grove.wasm)
  cp "$build/wasm/grove.wasm" "$new/$wasm"
  data=$(hashed_name "$build/grove.data" grove.data)
  cp "$build/grove.data" "$new/$data"
  data_js=$(hashed_name "$build/grove.data.js" grove-data.js)
  cp "$build/grove.data.js" "$new/$data_js"
  js=$(hashed_name "$build/wasm/grove.js" grove.js)
  cp "$build/wasm/grove.js" "$new/$js"
  sed -e "s/@GROVE_WASM@/$wasm/" -e "s/@GROVE_DATA@/$data/" -e "s/@GROVE_DATA_JS@/$data_js/" -e "s/@GROVE_JS@/$js/" \
    web/site/index.html >"$new/index.html"
  cp web/site/manifest.webmanifest "$new/"
  local files="'./', 'manifest.webmanifest', '$js', '$data_js', '$wasm', '$data'" size page
  for size in 192 256 512; do
    cp "$build/host/generated/Icons/hicolor/${size}x$size/apps/grove.png" "$new/icon-$size.png"
    files+=", 'icon-$size.png'"
  done
  for page in "$build"/data/Pages/*; do
    files+=", 'Pages/$(basename "$page")'"
  done
  local version
  version=$(cat "$new/index.html" "$new/manifest.webmanifest" | sha256sum | cut -c1-12)
  sed -e "s/@SITE_VERSION@/$version/" -e "s|@SITE_FILES@|$files|" web/site/sw.js >"$new/sw.js"
  cp tests/e2e/*.script "$new/scripts/"
  # The shipped pages (the privacy policy) open as pages of the site.
  cp -r "$build/data/Pages" "$new/Pages"
  rm -rf "$site"
  mv "$new" "$site"
}

build_site() {
  install_missing
  local sdl freetype
  sdl=$(build_sdl)
  freetype=$(build_freetype)
  build_data
  build_program "$sdl" "$freetype"
  write_site
  echo "the site is in $build/site"
}

# playwright-core from npm, as the lock file pins it; it drives Debian's Chromium.
run_tests() {
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  GROVE_WEB_SITE="$build/site" node --test --test-concurrency=1 tests/web/
}

case "${1:-build}" in
  build) build_site ;;
  test)
    build_site
    run_tests
    ;;
  serve)
    build_site
    port=${2:-8080}
    echo "serving $build/site on http://127.0.0.1:$port/"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$build/site" "$port"
    ;;
  *)
    echo "usage: tools/web.sh [build | serve [PORT] | test]" >&2
    exit 2
    ;;
esac
