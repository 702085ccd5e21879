#!/usr/bin/env bash
# Runs the screen, floor-plan and start-up benchmarks and prints one table: each figure, its
# goal, and whether it is met. Timings are the median CPU time of five repetitions (offscreen).
#
#   bench/run_all.sh [BUILD_DIR]      (default: build)
#
# Needs the screens_bench, floor_plan_bench, vaastu and minimal_window targets built. Exits 1
# when a goal is missed. STARTUP_RUNS (default 10) sets the start-up runs; SCREENS_FILTER, a
# Google Benchmark filter, limits the screen cases (e.g. "-FloorPlanPage").
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
BIN="$BUILD/bin"
for exe in screens_bench floor_plan_bench vaastu minimal_window; do
  [ -x "$BIN/$exe" ] || { echo "missing $BIN/$exe: build it first" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json)

echo "running screens_bench…" >&2
QT_QPA_PLATFORM=offscreen "$BIN/screens_bench" "${flags[@]}" \
  ${SCREENS_FILTER:+"--benchmark_filter=$SCREENS_FILTER"} > "$work/screens.json" 2>/dev/null
echo "running floor_plan_bench…" >&2
QT_QPA_PLATFORM=offscreen "$BIN/floor_plan_bench" "${flags[@]}" > "$work/floor.json" 2>/dev/null
echo "running startup_bench.sh…" >&2
bash bench/startup_bench.sh "$BUILD" "${STARTUP_RUNS:-10}" > "$work/startup.txt" 2>&1

python3 - "$work/screens.json" "$work/floor.json" "$work/startup.txt" <<'PY'
import json, sys

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def medians(path):
    try:
        doc = json.load(open(path))
    except (OSError, ValueError):
        return {}
    out = {}
    for b in doc.get("benchmarks", []):
        if b.get("aggregate_name") == "median":
            # "BM_Compass/min_time:0.300/repeats:5" → "BM_Compass"
            name = b["run_name"].split("/")[0]
            out[name] = b["cpu_time"] * SCALE[b.get("time_unit", "ns")]
    return out

screens, floor = medians(sys.argv[1]), medians(sys.argv[2])
CHANGE, VISITED, NEW, LANGUAGE = 8.0, 8.0, 25.0, 150.0
# (figure, benchmark, source, goal, strict)
rows = [
    ("Compass: store change → painted", "BM_Compass", screens, CHANGE, False),
    ("Analyzer (11 rooms): store change → painted", "BM_Analyzer", screens, CHANGE, False),
    ("Entrance: store change → painted", "BM_Entrance", screens, CHANGE, False),
    ("Plot: store change → painted", "BM_Plot", screens, CHANGE, False),
    ("Aayadi: keystroke → painted", "BM_AayadiKeystroke", screens, CHANGE, False),
    ("Commercial (restaurant, 4 areas): change → painted", "BM_Commercial", screens, CHANGE, False),
    ("Remedies: card opened → painted", "BM_RemediesExpand", screens, CHANGE, False),
    ("Buy / Rent (4 properties): change → painted", "BM_BuyRent", screens, CHANGE, False),
    ("Property editor: rating → painted", "BM_PropertyEditor", screens, CHANGE, False),
    ("30-day plan (running): task ticked → painted", "BM_Plan", screens, CHANGE, False),
    ("Site audit (12 findings): change → painted", "BM_Audit", screens, CHANGE, False),
    ("Audit editor: stage ticked → painted", "BM_AuditEditor", screens, CHANGE, False),
    ("Floor-plan page: store change → painted", "BM_FloorPlanPage", screens, CHANGE, False),
    ("Floor plan: marker drag frame", "BM_FloorPlanRedrawAllOverlays", floor, CHANGE, False),
    ("Floor plan: corner drag frame", "BM_FloorPlanRedrawCornerDrag", floor, CHANGE, False),
    ("Floor plan: first frame after a zoom", "BM_FloorPlanFirstFrameAfterZoom", floor, CHANGE, True),
    ("Rooms: built and painted", "BM_Rooms", screens, NEW, False),
    ("Elements: built and painted", "BM_Elements", screens, NEW, False),
    ("Remedies: built and painted", "BM_Remedies", screens, NEW, False),
    ("Switch to a visited tab", "BM_TabSwitchVisited", screens, VISITED, False),
    ("Switch to a tab not visited yet", "BM_TabSwitchNew", screens, NEW, False),
    ("Language change (shell + screen)", "BM_LanguageChange", screens, LANGUAGE, False),
]

table, missed = [], 0
for label, name, source, goal, strict in rows:
    value = source.get(name)
    if value is None:
        table.append((label, "—", f"{'<' if strict else '≤'} {goal:g} ms", "no figure"))
        missed += 1
        continue
    ok = value < goal if strict else value <= goal
    missed += not ok
    table.append((label, f"{value:.2f} ms", f"{'<' if strict else '≤'} {goal:g} ms",
                  "met" if ok else "not met"))

figures = None
for line in open(sys.argv[3]):
    if line.startswith("figures "):
        figures = [float(x) for x in line.split()[1:4]]
for label, i, goal, unit in (("Start-up: wall time ratio", 0, 1.3, "×"),
                             ("Start-up: CPU time ratio", 1, 1.8, "×"),
                             ("Start-up: extra peak memory", 2, 15, " MiB")):
    if figures is None:
        table.append((label, "—", f"≤ {goal:g}{unit}", "no figure"))
        missed += 1
        continue
    ok = figures[i] <= goal
    missed += not ok
    fmt = f"{figures[i]:.2f}{unit}" if unit == "×" else f"{figures[i]:.1f}{unit}"
    table.append((label, fmt, f"≤ {goal:g}{unit}", "met" if ok else "not met"))

widths = [max(len(r[c]) for r in table + [("Figure", "Median", "Goal", "Result")]) for c in range(4)]
def line(r):
    return "  ".join(r[c].ljust(widths[c]) for c in range(4)).rstrip()
print(line(("Figure", "Median", "Goal", "Result")))
print("  ".join("-" * w for w in widths))
for r in table:
    print(line(r))
print(f"\n{len(table) - missed} of {len(table)} goals met")
sys.exit(1 if missed else 0)
PY
