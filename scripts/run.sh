#!/usr/bin/env bash
# The main job: the stand-in game server and the Windows seat program,
# which plays whole hands at it under Wine against three automatic chairs.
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
cmake --build "$build/host" -j"$(nproc)" --target kobu_server >/dev/null
# The Windows seat: the 32-bit product, or where this machine cannot run
# 32-bit programs, the same source built for 64-bit Windows.
if yat_i386_native; then
  name=win32
  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng")
else
  echo "== this machine cannot run 32-bit programs: the seat is built for 64-bit Windows"
  name=win64
  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DYAT_MINGW_PREFIX="$build/deps/mingw64-libpng")
fi
echo "== building the seat ($name)"
cmake -S "$root" -B "$build/$name" "${args[@]}" -DYAT_BENCH=OFF -DYAT_HOST_SERVER="$server" >/dev/null
cmake --build "$build/$name" -j"$(nproc)" --target kobu_seat >/dev/null
export YAT_WINE_ARCH=$name WINEPREFIX=$build/$name/wineprefix  # the prefix is made on first use
exec bash "$root/scripts/seat-game.sh" "$server" "$build/$name/tools/seat/kobu_seat.exe" "$@"
