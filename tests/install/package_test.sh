#!/usr/bin/env bash
# The Debian package, unpacked into a temporary root as dpkg would install it: its control
# fields, the files a desktop and a shell need, and the installed programs running with the
# source and build folders out of sight (hidden under empty mounts when run as root), so nothing
# they read at run time can come from there.
#   package_test.sh PACKAGE_DIR VERSION SOURCE_DIR BUILD_DIR
set -euo pipefail
pkg_dir=$1 version=$2 src=$3 build=$4
deb=$(ls "$pkg_dir"/vaastu_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $pkg_dir (scripts/package.sh makes it)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root"
fail() { echo "FAIL: $*"; exit 1; }

# --- Control fields
[ "$(dpkg-deb -f "$deb" Package)" = vaastu ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), expected $version"
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/ .*//')
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 \
           libsodium23 libarchive13 libpangocairo-1.0-0 libcairo2 libstdc++6 \
           qt6-image-formats-plugins fonts-noto-core \
           fonts-noto-color-emoji fonts-lohit-orya; do
  grep -qxF "$dep" <<<"$depends_names" || fail "Depends lacks $dep: $depends"
done

# --- Files
for f in usr/bin/vaastu usr/bin/vaastu-cli \
         usr/share/applications/app.tavo.Vaastu.desktop \
         usr/share/metainfo/app.tavo.Vaastu.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/app.tavo.Vaastu.svg \
         usr/share/man/man1/vaastu.1.gz usr/share/man/man1/vaastu-cli.1.gz \
         usr/share/vaastu/practice.json usr/share/vaastu/i18n.json; do
  [ -s "$root/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/app.tavo.Vaastu.png
  [ -s "$png" ] || fail "missing ${size}px icon"
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "${size}px icon is $(file -b "$png")"
done
[ ! -e "$root/usr/bin/tavo-suite-server" ] || fail "the stand-in suite server is packaged"
unexpected=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(bin|share/(applications|metainfo|icons|man|vaastu))/' || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
file -b "$root/usr/bin/vaastu" | grep -q ', stripped' || fail "vaastu is not stripped"
missing_libs=$(ldd "$root/usr/bin/vaastu" | grep 'not found' || true)
[ -z "$missing_libs" ] || fail "unresolved libraries: $missing_libs"

# --- The installed programs, with the source and build folders hidden
hidden() {
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    unshare -m sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' \
      hide "$build" "$src" "$@"
  else
    "$@"
  fi
}
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  hidden test ! -e "$build/CMakeCache.txt" || fail "the build folder is still visible"
else
  echo "note: not root, so the source and build folders stay visible"
fi

cli=$root/usr/bin/vaastu-cli
hidden "$cli" --help >"$tmp/help.txt" || fail "vaastu-cli --help"
cmp -s "$tmp/help.txt" <("$build/bin/vaastu-cli" --help) || fail "installed vaastu-cli --help differs from the built one"
grep -q '^Usage: vaastu-cli' "$tmp/help.txt" || fail "vaastu-cli --help text"
hidden "$cli" aayadi 40 30 >"$tmp/aayadi.json" || fail "vaastu-cli aayadi"
cmp -s "$tmp/aayadi.json" <("$build/bin/vaastu-cli" aayadi 40 30) || fail "installed vaastu-cli aayadi differs"

# A practice sub-command with its shipped content and catalogue, found beside the installed tool
# (and through PATH, as a user runs it).
practice=(checklist-score flat false '{"entrance":"good","kitchen":"poor"}')
hidden env PATH="$root/usr/bin:$PATH" vaastu-cli "${practice[@]}" >"$tmp/practice.json" ||
  fail "installed vaastu-cli ${practice[*]}"
cmp -s "$tmp/practice.json" <("$build/bin/vaastu-cli" "${practice[@]}") || fail "installed vaastu-cli ${practice[0]} differs"
hidden "$cli" "${practice[@]}" --lang hi >/dev/null || fail "installed vaastu-cli ${practice[0]} --lang hi"

mkdir -p "$tmp/home"
hidden env HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
  VAASTU_PREFS_FILE="$tmp/home/preferences.json" APPDATA="$tmp/home/appdata" \
  VAASTU_INSTANCE_NAME="$tmp/home/link.sock" TAVO_SERVER_URL=http://127.0.0.1:1 \
  xvfb-run -a env -u QT_QPA_PLATFORM "$root/usr/bin/vaastu" --smoke || fail "installed vaastu --smoke"
echo "package $(basename "$deb") installs and runs"
