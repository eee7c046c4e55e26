#!/usr/bin/env bash
# Builds the Debian package (grove_<version>_<arch>.deb, into the repository's root) from an optimised
# build, checks it with lintian and reports its sizes. Then: apt install ./grove_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${GROVE_PACKAGE_BUILD:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROVE_WERROR=ON -DGROVE_TESTS=OFF \
  -DGROVE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${GROVE_JOBS:-8}"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$PWD/$build/package" >/dev/null
deb=$(ls "$build"/package/grove_*.deb)
cp "$deb" .
deb=./$(basename "$deb")
lintian --fail-on error "$deb"
tools/package-size.sh "$deb"
echo "install it with: sudo apt install $deb"
