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

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/measure.py" <<'INNER'
# Runs inside one X display: each program RUNS times, alternating, one "name wall kb cpu" line
# each. Wall time from a monotonic clock, CPU time (user + system) and peak resident memory from
# the kernel's accounting of the child, to the microsecond rather than in 10 ms ticks.
import os, subprocess, sys, time
app, floor, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def run(argv, env=None):
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, **quiet)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_maxrss, usage.ru_utime + usage.ru_stime, child.returncode

def prefs(name):
    env = dict(os.environ)
    env["VAASTU_PREFS_FILE"] = os.path.join(work, name)
    return env

for _ in range(2):  # warm the file cache and the font cache
    run([app, "--smoke"], prefs("warm.json"))
    run([floor])
for _ in range(runs):
    try:
        os.remove(os.path.join(work, "prefs.json"))
    except FileNotFoundError:
        pass
    for name, argv, env in (("app", [app, "--smoke"], prefs("prefs.json")), ("floor", [floor], None)):
        wall, kb, cpu, rc = run(argv, env)
        if rc != 0:
            print(f"{name} failed with exit code {rc}", file=sys.stderr)
            sys.exit(1)
        print(f"{name} {wall:.6f} {kb} {cpu:.6f}", flush=True)
INNER

xvfb-run -a -s "-screen 0 1400x900x24" python3 "$work/measure.py" "$APP" "$FLOOR" "$RUNS" "$work" \
  > "$work/results"

python3 - "$work/results" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip() and l.split()[0] in ("app", "floor")]
def med(name, f):
    return statistics.median(f(r) for r in rows if r[0] == name)
wall = lambda r: float(r[1])
mem = lambda r: float(r[2]) / 1024
cpu = lambda r: float(r[3])
at, ft = med("app", wall), med("floor", wall)
ac, fc = med("app", cpu), med("floor", cpu)
am, fm = med("app", mem), med("floor", mem)
runs = sum(1 for r in rows if r[0] == "app")
WALL, CPU, MEM = 1.30, 1.80, 15
print(f"runs: {runs} each (medians)")
print(f"wall:   vaastu --smoke {at * 1000:.1f} ms, minimal window {ft * 1000:.1f} ms, ratio {at / ft:.2f} (goal <= {WALL:.2f})")
print(f"cpu:    vaastu --smoke {ac * 1000:.1f} ms, minimal window {fc * 1000:.1f} ms, ratio {ac / max(fc, 0.001):.2f} (goal <= {CPU:.2f})")
print(f"memory: vaastu --smoke {am:.1f} MiB, minimal window {fm:.1f} MiB, extra {am - fm:.1f} MiB (goal <= {MEM})")
print(f"figures {at / ft:.3f} {ac / max(fc, 0.001):.3f} {am - fm:.1f}")
ok = at / ft <= WALL and ac / max(fc, 0.001) <= CPU and am - fm <= MEM
print("goals met" if ok else "goals MISSED")
sys.exit(0 if ok else 1)
PY
