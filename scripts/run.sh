#!/usr/bin/env bash
# The main job: the stand-in game server and one seat that plays whole
# hands at it against three automatic chairs: the Windows seat program
# under Wine, or, on a machine that cannot run 32-bit programs, the same
# seat built for the host.
#   run.sh [seat options...]     e.g. --hands 3 --chair 2
# The client with its windows does not exist yet; the Windows seat is the
# client's connection class and rules engine in a console.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YAT_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
source "$root/scripts/i386.sh"
[ $# -gt 0 ] || set -- --hands 2
server=$build/host/tools/server/kobu_server

echo "== building the server (host)"
cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/host" -j"$(nproc)" --target kobu_server kobu_seat >/dev/null
if yat_i386_native; then
  echo "== building the seat (win32)"
  cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng" -DYAT_BENCH=OFF -DYAT_HOST_SERVER="$server" >/dev/null
  cmake --build "$build/win32" -j"$(nproc)" --target kobu_seat >/dev/null
  export WINEPREFIX=$build/win32/wineprefix  # made on first use
  exec bash "$root/scripts/seat-game.sh" "$server" "$build/win32/tools/seat/kobu_seat.exe" "$@"
fi
echo "== this machine cannot run 32-bit programs, so not Wine's win32 side either:"
echo "   the seat plays as a host program"
exec bash "$root/scripts/seat-game.sh" "$server" "$build/host/tools/seat/kobu_seat" "$@"
