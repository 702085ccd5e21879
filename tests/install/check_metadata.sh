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

# --pedantic would also ask for things this component has no use for (developer id, branding).
appstreamcli validate --no-net --explain "$metainfo"

for page in "$@"; do
  [ -f "$page" ] || { echo "missing man page $page"; exit 1; }
  err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$err" ] || { echo "$page: $err"; exit 1; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q EXAMPLES
done
echo "desktop entry, metadata and man pages are valid"
