#!/usr/bin/env bash
# Start-up cost of the application against the floor of any Qt Widgets program: wall time, CPU
# time (user + system) and peak resident memory of `vaastu --smoke` (exits after the full
# shell's first frame) and of `minimal_window` (exits after its first frame), both under one
# virtual X display.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]      (defaults: build, 10)
#
# Prints the medians and the ratios, then one line "figures WALL_RATIO CPU_RATIO EXTRA_MIB" for
# bench/run_all.sh; exits 1 when the goals (wall time within 1.3x of the floor, CPU time within
# 1.8x, peak memory within 15 MiB of it) are missed.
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
# Runs inside one X display: each program RUNS times, alternating, one "name wall kb user sys"
# line each.
set -euo pipefail
app="$1"; floor="$2"; runs="$3"; work="$4"
for _ in 1 2; do  # warm the file cache and the font cache
  VAASTU_PREFS_FILE="$work/warm.json" "$app" --smoke >/dev/null 2>&1 || true
  "$floor" >/dev/null 2>&1 || true
done
for i in $(seq "$runs"); do
  rm -f "$work/prefs.json"
  VAASTU_PREFS_FILE="$work/prefs.json" /usr/bin/time -f "app %e %M %U %S" -o "$work/t" "$app" --smoke >/dev/null 2>&1
  cat "$work/t"
  /usr/bin/time -f "floor %e %M %U %S" -o "$work/t" "$floor" >/dev/null 2>&1
  cat "$work/t"
done
INNER
chmod +x "$work/measure.sh"

xvfb-run -a -s "-screen 0 1400x900x24" "$work/measure.sh" "$APP" "$FLOOR" "$RUNS" "$work" \
  > "$work/results" 2>/dev/null

python3 - "$work/results" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip() and l.split()[0] in ("app", "floor")]
def med(name, f):
    return statistics.median(f(r) for r in rows if r[0] == name)
wall = lambda r: float(r[1])
mem = lambda r: float(r[2]) / 1024
cpu = lambda r: float(r[3]) + float(r[4])
at, ft = med("app", wall), med("floor", wall)
ac, fc = med("app", cpu), med("floor", cpu)
am, fm = med("app", mem), med("floor", mem)
runs = sum(1 for r in rows if r[0] == "app")
WALL, CPU, MEM = 1.30, 1.80, 15
print(f"runs: {runs} each (medians)")
print(f"wall:   vaastu --smoke {at:.3f} s, minimal window {ft:.3f} s, ratio {at / ft:.2f} (goal <= {WALL:.2f})")
print(f"cpu:    vaastu --smoke {ac:.3f} s, minimal window {fc:.3f} s, ratio {ac / max(fc, 0.001):.2f} (goal <= {CPU:.2f})")
print(f"memory: vaastu --smoke {am:.1f} MiB, minimal window {fm:.1f} MiB, extra {am - fm:.1f} MiB (goal <= {MEM})")
print(f"figures {at / ft:.3f} {ac / max(fc, 0.001):.3f} {am - fm:.1f}")
ok = at / ft <= WALL and ac / max(fc, 0.001) <= CPU and am - fm <= MEM
print("goals met" if ok else "goals MISSED")
sys.exit(0 if ok else 1)
PY
