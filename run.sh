#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
bash scripts/build.sh
if [ -x build/bin/vaastu ]; then
  exec build/bin/vaastu "$@"
fi
exec build/bin/vaastu-cli --help
