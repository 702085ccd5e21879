#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
# The tests include the Debian package (made by a test, left in build/package/) installed into
# a temporary root; the Windows check of the engine runs after them.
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
