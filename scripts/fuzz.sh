#!/usr/bin/env bash
# The libFuzzer targets (fuzz/): builds them with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/ (when needed), then runs one target or all of them.
#
#   scripts/fuzz.sh TARGET SECONDS   run fuzz_TARGET for SECONDS of wall time
#   scripts/fuzz.sh all SECONDS      every target in turn, SECONDS each
#   scripts/fuzz.sh build            build only
#
# FUZZ_NO_BUILD=1 runs the targets as they are built (while another build runs, say).
#
# The seeds in fuzz/corpus/TARGET/ are copied into a working corpus under build-fuzz/corpus/,
# which grows from run to run; the repository's seeds stay as they are. Inputs that crash,
# leak or hang land in build-fuzz/findings/TARGET/. Exits 1 when a run found anything.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-fuzz
CLANG="${CLANG:-clang++-14}"
# CI builds from scratch without the compiler cache, as scripts/build.sh does.
if [ "${CI:-}" = "true" ]; then export CCACHE_DISABLE=1; fi

usage() {
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS | build" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
}

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DVAASTU_FUZZ=ON \
      -DCMAKE_CXX_COMPILER="$CLANG" \
      -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
  fi
  cmake --build "$BUILD" --target fuzz_all
}

# run TARGET SECONDS: one fuzzing run; prints one line of results, fails on findings.
run() {
  local target="$1" seconds="$2"
  local exe="$BUILD/bin/fuzz_$target" corpus="$BUILD/corpus/$target" found="$BUILD/findings/$target"
  local log="$BUILD/logs/$target.log"
  [ -x "$exe" ] || { echo "no fuzz target \"$target\"" >&2; return 2; }
  mkdir -p "$corpus" "$found" "$BUILD/logs"
  cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  local args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536
              -artifact_prefix="$found/" -print_final_stats=1)
  if [ -f "fuzz/dict/$target.dict" ]; then
    args+=(-dict="fuzz/dict/$target.dict")
  elif [ -f fuzz/dict/json.dict ] && [ "$target" != update_archive ] && [ "$target" != link ] &&
       [ "$target" != cli ]; then
    args+=(-dict=fuzz/dict/json.dict)
  fi
  local before status=0 cpu
  before=$(ls "$found" | wc -l)
  local TIMEFORMAT='%U %S'
  cpu=$({ time "$exe" "${args[@]}" "$corpus" >"$log" 2>&1 || status=$?; } 2>&1)
  cpu=$(awk '{ printf "%.0f", $1 + $2 }' <<<"$cpu")
  local files runs new
  files=$(ls "$corpus" | wc -l)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  new=$(( $(ls "$found" | wc -l) - before ))
  printf '%-18s cpu %5ss  runs %9s  corpus %5s files  findings %s\n' \
    "$target" "$cpu" "${runs:-?}" "$files" "$new"
  if [ "$status" -ne 0 ] || [ "$new" -gt 0 ]; then
    echo "  fuzz_$target failed (status $status); log: $log" >&2
    grep -m3 -E 'ERROR|runtime error|SUMMARY|not a usage error' "$log" | sed 's/^/  /' >&2 || true
    ls "$found" | sed "s|^|  $found/|" >&2
    return 1
  fi
}

[ $# -ge 1 ] || usage
[ "${FUZZ_NO_BUILD:-}" = 1 ] || build
[ "$1" = build ] && exit 0
[ $# -eq 2 ] || usage
if [ "$1" = all ]; then
  failed=0
  for dir in fuzz/corpus/*/; do
    run "$(basename "$dir")" "$2" || failed=1
  done
  exit "$failed"
fi
run "$1" "$2"
