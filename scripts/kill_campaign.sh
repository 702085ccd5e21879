#!/usr/bin/env bash
# Crash campaign: the real application, under one Xvfb, takes plot changes (links handed over by
# second starts, shared-profile writes by "another app") and is killed with SIGKILL at random
# moments. After every kill the preferences file must parse, hold the last acknowledged change
# or one sent after it (never a torn file, never an older value), and the next start must set
# nothing aside.
#
#   scripts/kill_campaign.sh TRIALS SEED
#
# Environment: VAASTU_BIN (default build/bin/vaastu), KILL_WORK_DIR (scratch, default a fresh
# folder under /dev/shm or $TMPDIR), KILL_RESULTS_DIR (kept evidence, default
# build/kill-campaign-SEED). Exits 1 on any violation, 2 on a usage or set-up error.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

if [ $# -ne 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TRIALS SEED" >&2
  exit 2
fi
TRIALS="$1"
SEED="$2"
BIN="${VAASTU_BIN:-$ROOT/build/bin/vaastu}"
[ -x "$BIN" ] || { echo "kill_campaign: no application at $BIN (build first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "kill_campaign: Xvfb is missing" >&2; exit 2; }

SCRATCH_BASE="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && SCRATCH_BASE=/dev/shm
OWN_WORK=""
if [ -n "${KILL_WORK_DIR:-}" ]; then
  WORK="$KILL_WORK_DIR"
else
  WORK="$(mktemp -d "$SCRATCH_BASE/vaastu-kill.XXXXXX")"
  OWN_WORK=1
fi
RESULTS="${KILL_RESULTS_DIR:-$ROOT/build/kill-campaign-$SEED}"
mkdir -p "$WORK" "$RESULTS"
# A copy of the binary: a rebuild during a long run must not change the program under test.
cp "$BIN" "$WORK/vaastu"

KEEPER_PID=""
cleanup() {
  if [ -n "$KEEPER_PID" ]; then
    kill "$KEEPER_PID" 2>/dev/null || true
    [ -f "$WORK/xvfb.pid" ] && kill "$(cat "$WORK/xvfb.pid")" 2>/dev/null || true
  fi
  if [ -n "$OWN_WORK" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT

# One display for the whole run, on a number far from the usual ones (other programs on this
# machine may come and go on low numbers). A keeper starts it again should it end; the driver
# repeats a trial that found no display.
DISPLAY_NUM=""
for n in $(seq $((200 + SEED % 300)) 999); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    DISPLAY_NUM=$n
    break
  fi
done
[ -n "$DISPLAY_NUM" ] || { echo "kill_campaign: no free display number" >&2; exit 2; }
(
  while :; do
    Xvfb ":$DISPLAY_NUM" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! >"$WORK/xvfb.pid"
    wait $!
    sleep 0.5
  done
) &
KEEPER_PID=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break
  sleep 0.05
done
[ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] || { echo "kill_campaign: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$DISPLAY_NUM"

# Everything the application touches lives in the scratch folder; the suite server address
# leads nowhere, and the link socket is this run's own.
mkdir -p "$WORK/run" "$WORK/home" "$WORK/prefs" "$WORK/appdata/TAVO"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
export XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data"
export XDG_CACHE_HOME="$WORK/home/cache"
export VAASTU_PREFS_FILE="$WORK/prefs/preferences.json"
export VAASTU_DOWNLOADS_DIR="$WORK/home/downloads"
export VAASTU_INSTANCE_NAME="$WORK/run/vaastu-link"
export APPDATA="$WORK/appdata"
export TAVO_SERVER_URL="http://127.0.0.1:1"
# No session bus: without an address the bus library forks to autolaunch one at every start,
# and a start killed meanwhile leaves that half-made copy of itself running for a moment.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/run/no-session-bus"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

python3 -u "$ROOT/scripts/kill_campaign.py" --trials "$TRIALS" --seed "$SEED" \
  --bin "$WORK/vaastu" --work "$WORK" --results "$RESULTS"
