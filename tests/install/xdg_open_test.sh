#!/usr/bin/env bash
# A davuzazizo:// link opened with xdg-open starts the installed application with that link,
# and a second link goes to the running window: the package is unpacked into a temporary
# prefix that the desktop's look-ups (XDG_DATA_DIRS, XDG_CONFIG_HOME, PATH) point at, the
# scheme handler is registered with update-desktop-database and xdg-mime, and the application
# runs under Xvfb with its own preferences file, which shows what it took from each link.
#   xdg_open_test.sh PACKAGE_DIR
set -euo pipefail
pkg_dir=$1
deb=$(ls "$pkg_dir"/vaastu_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $pkg_dir (scripts/package.sh makes it)"; exit 1; }
for tool in xdg-open xdg-mime update-desktop-database xvfb-run setsid python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# A desktop-less session of a user whose whole home is the temporary folder.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER \
  QT_QPA_PLATFORM
export HOME=$tmp/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_DIRS=$root/usr/share
export PATH=$root/usr/bin:$PATH
export VAASTU_PREFS_FILE=$HOME/preferences.json APPDATA=$HOME/appdata
export VAASTU_INSTANCE_NAME=$HOME/link.sock TAVO_SERVER_URL=http://127.0.0.1:1 TMPDIR=$tmp
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$APPDATA"

update-desktop-database "$root/usr/share/applications"
grep -q '^x-scheme-handler/davuzazizo=app.tavo.Vaastu.desktop;' \
  "$root/usr/share/applications/mimeinfo.cache"
xdg-mime default app.tavo.Vaastu.desktop x-scheme-handler/davuzazizo
handler=$(xdg-mime query default x-scheme-handler/davuzazizo)
[ "$handler" = app.tavo.Vaastu.desktop ] || { echo "scheme handler: '$handler'"; exit 1; }

export ROOT=$root
xvfb-run -a bash -c '
set -euo pipefail
# Whether the saved Aayadi plot is L x B.
saved() {
  python3 - "$VAASTU_PREFS_FILE" "$1" "$2" <<"PY"
import json, sys
try:
    prefs = json.load(open(sys.argv[1], encoding="utf-8"))
    state = json.loads(prefs["vaastu_state_v1"])
    ok = state["aayadiLength"] == float(sys.argv[2]) and state["aayadiBreadth"] == float(sys.argv[3])
except (OSError, ValueError, KeyError, TypeError):
    ok = False
sys.exit(0 if ok else 1)
PY
}
wait_saved() {
  for _ in $(seq 1 600); do saved "$1" "$2" && return 0; sleep 0.1; done
  echo "the application did not save the plot $1 x $2"; cat "$VAASTU_PREFS_FILE" 2>/dev/null; return 1
}

# Its own session, so that the opener and the application it starts end together.
setsid xdg-open "davuzazizo://aayadi?l=42&b=31" &
opener=$!
stop() {
  kill -TERM -- "-$opener" 2>/dev/null || return 0
  for _ in $(seq 1 100); do kill -0 -- "-$opener" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL -- "-$opener" 2>/dev/null || true
}
trap stop EXIT

wait_saved 42 31
app=$(pgrep -g "$opener" -x vaastu | head -n 1)
[ "$(readlink -f "/proc/$app/exe")" = "$(readlink -f "$ROOT/usr/bin/vaastu")" ] ||
  { echo "the link started $(readlink -f "/proc/$app/exe"), not the installed copy"; exit 1; }

# A second link goes to the running window; the second start ends at once.
timeout 30 xdg-open "davuzazizo://aayadi?l=50&b=20"
wait_saved 50 20
kill -0 "$app"

# A termination request closes the window the usual way.
kill -TERM "$app"
for _ in $(seq 1 150); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "the application did not end on SIGTERM"; exit 1; fi
saved 50 20
'
echo "xdg-open started the installed application with the link"
