#!/usr/bin/env bash
# The main job. Until the client and the stand-in server exist, this builds
# the win32 configuration and runs the base library's tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YAT_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng" -DYAT_BENCH=OFF >/dev/null
cmake --build "$build/win32" -j"$(nproc)" >/dev/null
WINEPREFIX=$build/win32/wineprefix "$root/scripts/wine-run.sh" "$build/win32/base/tests/base_tests.exe"
