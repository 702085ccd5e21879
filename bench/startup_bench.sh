#!/usr/bin/env bash
# Start-up cost of the application against the floor of any Qt Widgets program: wall time and
# peak resident memory of `vaastu --smoke` (exits after the full shell's first frame) and of
# `minimal_window` (exits after its first frame), both under one virtual X display.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]      (defaults: build, 10)
#
# Prints the medians and the ratios; exits 1 when the goals (time within 1.3x of the floor,
# memory within 40 MB of it) are missed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${2:-10}"
APP="$BUILD/bin/vaastu"
FLOOR="$BUILD/bin/minimal_window"
for exe in "$APP" "$FLOOR"; do
  [ -x "$exe" ] || { echo "missing $exe: build the vaastu and minimal_window targets" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Runs inside one X display: each program RUNS times, alternating, one "name secs kb" line each.
set -euo pipefail
app="$1"; floor="$2"; runs="$3"; work="$4"
for _ in 1 2; do  # warm the file cache and the font cache
  VAASTU_PREFS_FILE="$work/warm.json" "$app" --smoke >/dev/null 2>&1 || true
  "$floor" >/dev/null 2>&1 || true
done
for i in $(seq "$runs"); do
  rm -f "$work/prefs.json"
  VAASTU_PREFS_FILE="$work/prefs.json" /usr/bin/time -f "app %e %M" -o "$work/t" "$app" --smoke >/dev/null 2>&1
  cat "$work/t"
  /usr/bin/time -f "floor %e %M" -o "$work/t" "$floor" >/dev/null 2>&1
  cat "$work/t"
done
INNER
chmod +x "$work/measure.sh"

xvfb-run -a -s "-screen 0 1400x900x24" "$work/measure.sh" "$APP" "$FLOOR" "$RUNS" "$work" \
  > "$work/results" 2>/dev/null

python3 - "$work/results" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
def med(name, col):
    return statistics.median(float(r[col]) for r in rows if r[0] == name)
at, ft = med("app", 1), med("floor", 1)
am, fm = med("app", 2) / 1024, med("floor", 2) / 1024
runs = sum(1 for r in rows if r[0] == "app")
print(f"runs: {runs} each (medians)")
print(f"time:   vaastu --smoke {at:.3f} s, minimal window {ft:.3f} s, ratio {at / ft:.2f} (goal <= 1.30)")
print(f"memory: vaastu --smoke {am:.1f} MB, minimal window {fm:.1f} MB, extra {am - fm:.1f} MB (goal <= 40)")
ok = at / ft <= 1.30 and am - fm <= 40
print("goals met" if ok else "goals MISSED")
sys.exit(0 if ok else 1)
PY
