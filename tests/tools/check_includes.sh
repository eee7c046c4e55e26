#!/usr/bin/env bash
# The include-direction check on a small two-layer project laid out by the same CMake functions as
# ours: it passes while the engine keeps to itself, and each way of reaching into the game (an engine
# header, a climbing path, a test, SDL, GL or X11 outside the drivers) or into the engine's private
# headers (from the game, from a public header) fails naming the file, line and layers.
# Usage: check_includes.sh REPO_DIR
set -euo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lay_out() {
  rm -rf "$work/src" "$work/build"
  mkdir -p "$work/src/engine/core/detail" "$work/src/game" "$work/src/tests/engine/core"
  cat > "$work/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(LayersFixture LANGUAGES CXX)
include($repo/cmake/Layers.cmake)
grove_layer_library(engine_core engine/core)
grove_layer_library(game game)
target_link_libraries(game PUBLIC engine_core)
add_executable(engine_core_tests tests/engine/core/Clock_test.cpp)
target_link_libraries(engine_core_tests PRIVATE engine_core)
grove_layer(engine_core_tests \${PROJECT_SOURCE_DIR} SOURCES \${PROJECT_SOURCE_DIR}/tests/engine/core/Clock_test.cpp)
grove_sees_private(engine_core_tests engine_core)
EOF
  printf '#pragma once\n\nint ticks();\n' > "$work/src/engine/core/Clock.h"
  printf '#pragma once\n\nconstexpr int kTick = 1;\n' > "$work/src/engine/core/detail/Tick.h"
  printf '#include "engine/core/Clock.h"\n#include "engine/core/detail/Tick.h"\n\nint ticks() { return kTick; }\n' \
    > "$work/src/engine/core/Clock.cpp"
  printf '#pragma once\n\n#include "engine/core/Clock.h"\n' > "$work/src/game/Garden.h"
  printf '#include "game/Garden.h"\n\nint grow() { return ticks(); }\n' > "$work/src/game/Garden.cpp"
  printf '#include "engine/core/Clock.h"\n#include "engine/core/detail/Tick.h"\n\nint main() { return ticks() - kTick; }\n' \
    > "$work/src/tests/engine/core/Clock_test.cpp"
}

# Runs the check after `change` (a sed script applied to `file`); the output must hold `expected`.
check() {
  local file=$1 change=$2 expected=$3
  lay_out
  [ -z "$file" ] || sed -i "$change" "$work/src/$file"
  cmake -S "$work/src" -B "$work/build" >/dev/null
  local status=0
  "$repo/tools/check-includes.py" --root "$work/src" "$work/build" > "$work/out" 2>&1 || status=$?
  if [ -z "$expected" ]; then
    [ "$status" = 0 ] || { echo "the untouched layers failed the check:"; cat "$work/out"; exit 1; }
  elif [ "$status" != 1 ] || ! grep -qF -- "$expected" "$work/out"; then
    echo "after '$change' in $file: expected exit 1 and \"$expected\", got exit $status:"
    cat "$work/out"
    exit 1
  fi
}

check "" "" ""
check engine/core/Clock.h '2a #include "game/Garden.h"' \
  'engine/core/Clock.h:3: #include "game/Garden.h": crosses a layer: it belongs to game, which engine_core does not use'
check engine/core/Clock.cpp '1a #include "../../game/Garden.h"' \
  'engine/core/Clock.cpp:2: #include "../../game/Garden.h": crosses a layer: the file belongs to game, which engine_core does not use'
check tests/engine/core/Clock_test.cpp '1a #include "game/Garden.h"' \
  'tests/engine/core/Clock_test.cpp:2: #include "game/Garden.h": crosses a layer: it belongs to game, which engine_core_tests does not use (it uses engine_core)'
check game/Garden.cpp '1a #include <SDL2/SDL.h>' \
  'game/Garden.cpp:2: #include <SDL2/SDL.h>: only engine_sdl (engine/drivers/sdl) may use SDL, not game'
check engine/core/Clock.cpp '1a #include <GLES3/gl3.h>' \
  'engine/core/Clock.cpp:2: #include <GLES3/gl3.h>: only engine_gl (engine/drivers/gl) may use GL, not engine_core'
check game/Garden.cpp '1a #include <X11/Xlib.h>' \
  'game/Garden.cpp:2: #include <X11/Xlib.h>: only engine_gl and engine_sdl (engine/drivers) may use X11, not game'
check game/Garden.cpp '1a #include "engine/core/detail/Tick.h"' \
  'game/Garden.cpp:2: #include "engine/core/detail/Tick.h": a private header of engine_core; only its own files'
check engine/core/Clock.h '2a #include "engine/core/detail/Tick.h"' \
  'engine/core/Clock.h:3: #include "engine/core/detail/Tick.h": a public header includes a private one of engine_core'
check CMakeLists.txt '$a target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})' \
  'game: includes from the source folder'
echo "the check passes the layers and names every crossing"
