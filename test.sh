#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
# The tests include the Debian package (made by a test, left in build/package/) installed into
# a temporary root; the Windows check of the engine and a short run of the fuzz targets come
# after them.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
bash scripts/check_format.sh
bash scripts/build.sh
(
  cd build
  export QT_QPA_PLATFORM=offscreen
  ctest --output-on-failure -j "$(nproc)"
)
bash scripts/windows_engine_check.sh build
# Every fuzz target for a few seconds over its seeds (scripts/fuzz.sh runs them longer).
if command -v clang++-14 >/dev/null; then
  bash scripts/fuzz.sh all 3
fi
