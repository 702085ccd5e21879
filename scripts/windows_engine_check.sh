#!/usr/bin/env bash
# The engine's portability check: cross-builds the engine, vaastu-cli (with its Windows icon
# and version resource) and the engine tests for 64-bit Windows with MinGW-w64, runs the engine
# tests and a set of vaastu-cli commands under wine64, and compares their output with the
# native build's byte for byte (after turning the Windows text mode's CR LF line ends into LF).
# Needs the native build in build/ (for the reference output and the rendered .ico).
#   scripts/windows_engine_check.sh [NATIVE_BUILD_DIR]   (default: build)
# The cross build, the wine prefix and the outputs go to NATIVE_BUILD_DIR/windows-check, or to
# $WINDOWS_CHECK_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
native=$(realpath "${1:-build}")
out=${WINDOWS_CHECK_DIR:-$native/windows-check}
cross=$out/build
mkdir -p "$out"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "wine64 is missing (scripts/deps.sh installs it)"; exit 1; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "MinGW-w64 is missing (scripts/deps.sh installs it)"; exit 1; }
if [ "${CI:-}" = "true" ]; then export CCACHE_DISABLE=1; fi

# The JSON header is all the engine needs from the system. The MinGW compiler must not search
# the host's /usr/include, so it gets a prefix of its own holding that header and its package.
sysroot=$out/sysroot
mkdir -p "$sysroot/include" "$sysroot/share/cmake"
ln -sfn /usr/include/nlohmann "$sysroot/include/nlohmann"
cp -r /usr/share/cmake/nlohmann_json "$sysroot/share/cmake/"

start=$(date +%s)
cmake -S "$src" -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$sysroot" \
  -DVAASTU_ENGINE_ONLY=ON -DVAASTU_BUILD_APP=OFF -DVAASTU_BUILD_BENCH=OFF \
  -DVAASTU_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DVAASTU_ICON_ICO="$native/icons/app.tavo.Vaastu.ico" >"$out/configure.log" ||
  { cat "$out/configure.log"; exit 1; }
cmake --build "$cross" --target vaastu-cli engine_tests -j 2
echo "cross build: $(($(date +%s) - start)) s"

cli_exe=$cross/bin/vaastu-cli.exe
x86_64-w64-mingw32-objdump -h "$cli_exe" | grep -q '\.rsrc' ||
  { echo "vaastu-cli.exe has no resource section"; exit 1; }

# A prefix of its own, without the Mono and Gecko installers' questions.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
fails=0
compare() {  # NAME: compares $out/NAME.native with $out/NAME.wine
  if cmp -s "$out/$1.native" "$out/$1.wine"; then
    echo "same: $1"
  else
    echo "DIFFERENT: $1"
    diff "$out/$1.native" "$out/$1.wine" | head -n 20 || true
    fails=$((fails + 1))
  fi
}
# Runs one command natively and under wine; stdout, stderr and the exit status must agree.
run_both() {  # NAME PROGRAM ARGS...
  local name=$1 prog=$2
  shift 2
  local rc=0
  "$native/bin/$prog" "$@" >"$out/$name.native" 2>"$out/$name.native.err" || rc=$?
  echo "exit $rc" >>"$out/$name.native"
  rc=0
  "$wine" "$cross/bin/$prog.exe" "$@" >"$out/$name.wine.raw" 2>"$out/$name.wine.err.raw" || rc=$?
  tr -d '\r' <"$out/$name.wine.raw" >"$out/$name.wine"
  echo "exit $rc" >>"$out/$name.wine"
  sed -e 's/\r$//' -e 's/vaastu-cli\.exe/vaastu-cli/' "$out/$name.wine.err.raw" >"$out/$name.wine.err"
  cat "$out/$name.native.err" >>"$out/$name.native"
  cat "$out/$name.wine.err" >>"$out/$name.wine"
  compare "$name"
}

start=$(date +%s)
"$wine" wineboot --init >/dev/null 2>&1 || true
echo "wine prefix ready in $(($(date +%s) - start)) s"

content=$src/assets/data/practice.json
catalogue=$src/assets/i18n.json
run_both cli-help vaastu-cli --help
run_both cli-plot vaastu-cli plot square NE '' NE NE
run_both cli-home vaastu-cli home '{"Kitchen":"SE","Master Bedroom":"SW"}'
run_both cli-commercial vaastu-cli commercial mall '{"Food court":"SE","Main entrance":"SW"}'
run_both cli-aayadi vaastu-cli aayadi 40 30
run_both cli-aayadi-fraction vaastu-cli aayadi 12.75 9.5
run_both cli-severity vaastu-cli severity High false true
run_both cli-checklist vaastu-cli checklist-score flat false '{"entrance":"good","kitchen":"poor"}'
run_both cli-usage-error vaastu-cli aayadi 40
run_both cli-unknown vaastu-cli no-such-command
# Every sub-command's own usage line, and the Hindi texts of the report commands.
for cmd in $("$native/bin/vaastu-cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p'); do
  run_both "cli-$cmd-help" vaastu-cli "$cmd" --help
done
for cmd in $("$native/bin/vaastu-cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*-text\) .*/\1/p'); do
  example=$("$native/bin/vaastu-cli" "$cmd" --help | sed -n 's/^Example: vaastu-cli //p')
  [ -n "$example" ] || continue
  eval "set -- $example"
  run_both "cli-$cmd-hi" vaastu-cli "$@" --content "$content" --catalogue "$catalogue" --lang hi
done

# The engine tests: the same tests pass, with the same output (times left out), line for line
# in sorted order: test suites of different source files register in the order of static
# initialisation, which MinGW runs in reverse. The first line names the gtest_main source file,
# which differs between the two GoogleTest builds.
start=$(date +%s)
gtest_flags=(--gtest_print_time=0 --gtest_color=no)
"$native/bin/engine_tests" "${gtest_flags[@]}" 2>&1 | sed 1d | LC_ALL=C sort >"$out/engine-tests.native" || true
"$wine" "$cross/bin/engine_tests.exe" "${gtest_flags[@]}" 2>&1 | tr -d '\r' | sed 1d |
  LC_ALL=C sort >"$out/engine-tests.wine" || true
echo "engine tests under wine: $(($(date +%s) - start)) s"
grep -q '^\[  PASSED  \]' "$out/engine-tests.wine" || { tail -n 30 "$out/engine-tests.wine"; fails=$((fails + 1)); }
compare engine-tests

"$(dirname "$wine")/wineserver" -k 2>/dev/null || true
if [ "$fails" -ne 0 ]; then
  echo "windows check: $fails difference(s); outputs in $out"
  exit 1
fi
echo "windows check: the engine tests and vaastu-cli agree with the native build"
