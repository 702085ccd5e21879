#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
#
# With the application built, a local suite server (tools/suite-server, serving its sample root)
# is started on a free loopback port first and the application talks to it, so content updates,
# the suite registry, updates and audit PDFs all work on this one machine; the server stops when
# the application exits. `./run.sh --offline` starts the application alone.
set -euo pipefail
cd "$(dirname "$0")"

offline=0
args=()
for a in "$@"; do
  if [ "$a" = "--offline" ]; then offline=1; else args+=("$a"); fi
done

bash scripts/deps.sh
bash scripts/build.sh
if [ ! -x build/bin/vaastu ]; then
  exec build/bin/vaastu-cli --help
fi
if [ "$offline" = 1 ] || [ ! -x build/bin/tavo-suite-server ]; then
  exec build/bin/vaastu "${args[@]+"${args[@]}"}"
fi

addr_file="$(mktemp)"
build/bin/tavo-suite-server --root tools/suite-server/sample-root --host 127.0.0.1 --port 0 >"$addr_file" &
server_pid=$!
cleanup() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -f "$addr_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server prints the address it listens on as its first line.
url=""
for _ in $(seq 100); do
  IFS= read -r url <"$addr_file" || true
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "run.sh: the local suite server did not start; try ./run.sh --offline" >&2
  exit 1
fi
echo "Suite server: $url" >&2

set +e
TAVO_SERVER_URL="$url" build/bin/vaastu "${args[@]+"${args[@]}"}"
status=$?
set -e
exit "$status"
