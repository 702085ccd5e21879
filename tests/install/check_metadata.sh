#!/usr/bin/env bash
# The desktop entry, the AppStream metadata and the man pages pass their validators without a
# warning.
#   check_metadata.sh DESKTOP_FILE METAINFO_FILE MAN_PAGE...
set -euo pipefail
desktop=$1 metainfo=$2
shift 2
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "desktop-file-validate: $out"; exit 1; }
grep -qx 'Exec=vaastu %u' "$desktop"
grep -qx 'MimeType=x-scheme-handler/davuzazizo;' "$desktop"
grep -q '^Keywords\[hi\]=' "$desktop"

# The release is dated by the build number (minutes since 2026-01-01 00:00 UTC), on the India
# time calendar the application shows it in.
if [ -n "${VAASTU_BUILD_NUMBER:-}" ]; then
  day=$(python3 -c 'import datetime, sys
print((datetime.datetime(2026, 1, 1) + datetime.timedelta(minutes=int(sys.argv[1]) + 330)).date())' \
    "$VAASTU_BUILD_NUMBER")
  grep -q "<release version=\"[^\"]*+$VAASTU_BUILD_NUMBER\" date=\"$day\"/>" "$metainfo" ||
    { echo "the release of build $VAASTU_BUILD_NUMBER should be dated $day:"; grep '<release' "$metainfo"; exit 1; }
fi

# --pedantic would also ask for things this component has no use for (developer id, branding).
appstreamcli validate --no-net --explain "$metainfo"

for page in "$@"; do
  [ -f "$page" ] || { echo "missing man page $page"; exit 1; }
  err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$err" ] || { echo "$page: $err"; exit 1; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q EXAMPLES
done
echo "desktop entry, metadata and man pages are valid"
