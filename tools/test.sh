#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and the address and
# undefined-behaviour sanitizers, and runs every test. Usage: tools/test.sh [extra ctest args]
# Before building it checks that every C++ file is formatted (tools/check-format.sh) and that no include
# crosses a layer (tools/check-includes.py).
# GROVE_JOBS limits the build and test parallelism when several checkouts share the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/check-format.sh
build=${GROVE_TEST_BUILD:-build-test}
jobs=${GROVE_JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROVE_WERROR=ON -DGROVE_SANITIZE=ON >/dev/null
tools/check-includes.py "$build"
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$build" -j "$jobs" --output-on-failure "$@"
