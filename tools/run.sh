#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to grove.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target grove
exec build/grove "$@"
