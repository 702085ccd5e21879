#!/usr/bin/env bash
# Configures (once) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
# CI builds a fresh clone from scratch: no compiler cache, so nothing built elsewhere leaks in.
if [ "${CI:-}" = "true" ]; then export CCACHE_DISABLE=1; fi
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
fi
cmake --build build
