#!/usr/bin/env bash
# The main job: the stand-in game server and one Windows seat that plays
# whole hands at it against three automatic chairs, under Wine.
#   run.sh [seat options...]     e.g. --hands 3 --chair 2
# The client with its windows does not exist yet; the seat program is the
# client's connection class and rules engine in a console.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YAT_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
echo "== building the server (host) and the seat (win32)"
cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/host" -j"$(nproc)" --target kobu_server >/dev/null
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng" -DYAT_BENCH=OFF \
  -DYAT_HOST_SERVER="$build/host/tools/server/kobu_server" >/dev/null
cmake --build "$build/win32" -j"$(nproc)" --target kobu_seat >/dev/null

source "$root/scripts/i386.sh"
if ! yat_i386_native; then
  echo "== this machine cannot run 32-bit programs itself: Wine runs under qemu-i386 (slow)"
  yat_i386_emulate || { echo "run: 32-bit programs cannot run here, not even emulated"; exit 1; }
fi
export WINEPREFIX=$build/win32/wineprefix  # made on first use
[ $# -gt 0 ] || set -- --hands 2
exec bash "$root/scripts/seat-game.sh" "$build/host/tools/server/kobu_server" \
  "$build/win32/tools/seat/kobu_seat.exe" "$@"
