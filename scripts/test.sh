#!/usr/bin/env bash
# The project's test command: installs what is missing, builds every
# configuration and runs every test. Prints one summary line per
# configuration, "name: N passed, M failed, K skipped", and a "total:" line
# of the same shape last; exits non-zero when anything failed.
#   host      native g++
#   sanitize  native g++ with AddressSanitizer + UBSan
#   fuzz      clang libFuzzer targets, short runs over their seed corpora
#   win32     i686-w64-mingw32, tests under Wine in a private Xvfb
# A test whose outside tool (a real proxy, the reference encoder) is missing
# skips; with CI=true it fails instead, and any skip left fails the run.
# YAT_JOBS sets the number of parallel build jobs (default: the CPUs, at
# most 12).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YAT_BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 12 ] && jobs=12
if [ -n "${YAT_JOBS:-}" ]; then jobs=$YAT_JOBS; fi
case "${CI:-}" in
  [Tt][Rr][Uu][Ee] | 1) under_ci=1 ;;
  *) under_ci= ;;
esac

bash "$root/scripts/setup.sh" || { echo "setup failed"; exit 1; }

summaries=()
status=0
total_passed=0
total_failed=0
total_skipped=0

# Sums the gtest results of one ctest log into "N passed, M failed, K skipped".
summarise() {
  local name=$1 log=$2 ctest_rc=$3
  local passed failed skipped entries_failed entries_skipped
  passed=$(grep -E '^[0-9]+: \[  PASSED  \] [0-9]+ test' "$log" | awk '{s+=$5} END{print s+0}')
  failed=$(grep -E '^[0-9]+: \[  FAILED  \] [0-9]+ test' "$log" | awk '{s+=$5} END{print s+0}')
  # gtest's closing count of a program's skipped tests ("N tests, listed below").
  skipped=$(grep -E '^[0-9]+: \[  SKIPPED \] [0-9]+ tests?,' "$log" | awk '{s+=$5} END{print s+0}')
  # Entries ctest itself skipped or did not run count once each.
  entries_skipped=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*(Skipped|Not Run \(Disabled\))' "$log")
  skipped=$((skipped + entries_skipped))
  entries_failed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception)' "$log" |
    grep -cvE '\*\*\*(Skipped|Not Run \(Disabled\))')
  # Entries without gtest output (fuzz runs, whole-program runs) count once each.
  local plain_passed
  plain_passed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log" | grep -E 'fuzz|_run ' | grep -c ' Passed')
  passed=$((passed + plain_passed))
  if [ "$failed" -lt "$entries_failed" ]; then failed=$entries_failed; fi
  if [ "$ctest_rc" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  [ "$failed" -eq 0 ] || status=1
  [ -z "$under_ci" ] || [ "$skipped" -eq 0 ] || status=1
  summaries+=("$name: $passed passed, $failed failed, $skipped skipped")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
}

# configure + build + ctest for one configuration
run_config() {
  local name=$1 dir=$2
  shift 2
  local log=$build/$name-test.log
  echo "== $name: configure and build"
  if ! cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$build/$name-configure.log" 2>&1; then
    cat "$build/$name-configure.log"
    summaries+=("$name: 0 passed, 1 failed, 0 skipped")
    total_failed=$((total_failed + 1))
    status=1
    return
  fi
  if ! cmake --build "$dir" -j"$jobs" >"$build/$name-build.log" 2>&1; then
    grep -E 'error|Error' "$build/$name-build.log" | head -40
    summaries+=("$name: 0 passed, 1 failed, 0 skipped")
    total_failed=$((total_failed + 1))
    status=1
    return
  fi
  if [ -n "${build_only:-}" ]; then
    summaries+=("$name: built; tests not run: $build_only")
    return
  fi
  echo "== $name: test"
  ctest --test-dir "$dir" -V -j"$ctest_jobs" --no-tests=ignore --timeout 900 >"$log" 2>&1
  local rc=$?
  grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|\[  FAILED  \]|\[  SKIPPED \]' "$log"
  if [ $rc -ne 0 ]; then
    grep -E -B2 -A15 'Failure|FAILED|ERROR: AddressSanitizer|runtime error|==ERROR|deadly signal' "$log" | head -150
  fi
  summarise "$name" "$log" $rc
}

mkdir -p "$build"

ctest_jobs=$jobs
run_config host "$build/host"
run_config sanitize "$build/sanitize" -DYAT_SANITIZE=ON -DYAT_BENCH=OFF
run_config fuzz "$build/fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DYAT_FUZZ=ON -DYAT_SANITIZE=ON -DYAT_BENCH=OFF

# The Windows tests under Wine, in a private Xvfb and wineserver for this
# run, stopped after. They run on the win32 product; a machine that cannot
# run 32-bit programs itself (Wine's win32 side, see i386.sh) builds the
# product without running it and runs the same tests in a 64-bit build
# (win64) under 64-bit Wine instead.
source "$root/scripts/i386.sh"
win32_args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
  -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng" -DYAT_BENCH=OFF
  -DYAT_HOST_SERVER="$build/host/tools/server/kobu_server")
if yat_i386_native; then
  wine_name=win32
  wine_args=("${win32_args[@]}")
else
  echo "== win32: this machine cannot run 32-bit programs; built only, its tests run in win64"
  build_only="this machine cannot run 32-bit programs (the tests run in win64)" \
    run_config win32 "$build/win32" "${win32_args[@]}"
  wine_name=win64
  wine_args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake"
    -DYAT_MINGW_PREFIX="$build/deps/mingw64-libpng" -DYAT_BENCH=OFF
    -DYAT_HOST_SERVER="$build/host/tools/server/kobu_server")
fi
export YAT_WINE_ARCH=$wine_name WINEPREFIX=$build/$wine_name/wineprefix
source "$root/scripts/wine-env.sh"
xvfb_pid=
cleanup() {
  "$yat_wineserver" -k >/dev/null 2>&1
  "$yat_wineserver" -w >/dev/null 2>&1
  for _ in $(seq 50); do  # Wine's own processes end shortly after their server
    pgrep -f 'system32.(services|winedevice|plugplay|svchost|rpcss|explorer)' >/dev/null || break
    sleep 0.2
  done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
}
trap cleanup EXIT
for n in $(seq 90 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  fi
done
mkdir -p "$build/$wine_name"
[ -f "$WINEPREFIX/system.reg" ] || echo "== $wine_name: creating the Wine prefix"
yat_prepare_prefix
"$yat_wineserver" -p >/dev/null 2>&1  # one persistent server for all test runs
"$yat_wine" cmd /c exit </dev/null >/dev/null 2>&1  # starts Wine's services once
ctest_jobs=4
run_config "$wine_name" "$build/$wine_name" "${wine_args[@]}"
cleanup
xvfb_pid=
trap - EXIT

echo
if [ -n "$under_ci" ] && [ "$total_skipped" -gt 0 ]; then
  echo "CI=true: the $total_skipped skipped tests fail the run"
fi
for s in "${summaries[@]}"; do echo "$s"; done
echo "total: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit $status
