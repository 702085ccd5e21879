#!/usr/bin/env bash
# Makes the Debian package of a finished build: BUILD_DIR/package/vaastu_<version>_<arch>.deb.
#   scripts/package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log"; exit 1; }
rm -rf "$build/package/_CPack_Packages"
ls "$build"/package/vaastu_*.deb
