# Sourced by run.sh and bench-start.sh: builds what the main job needs and
# names it. The host build's stand-in server ($server); the Windows build's
# release folder ($release) and driver ($driver): the 32-bit product, or
# where this machine cannot run 32-bit programs, the same sources built for
# 64-bit Windows. The main job's own Wine prefix (WINEPREFIX, YAT_WINE_ARCH
# exported), apart from the tests' one.
build=${YAT_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" >/dev/null 2>&1 || { echo "setup failed: run bash scripts/setup.sh"; exit 1; }
source "$root/scripts/i386.sh"
server=$build/host/tools/server/kobu_server

echo "== building the stand-in server (host)"
cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/host" -j4 --target kobu_server >/dev/null
if yat_i386_native; then
  name=win32
  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DYAT_MINGW_PREFIX="$build/deps/mingw-libpng")
else
  echo "== this machine cannot run 32-bit programs: the client is built for 64-bit Windows"
  name=win64
  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DYAT_MINGW_PREFIX="$build/deps/mingw64-libpng")
fi
echo "== building the client, its release folder and the driver ($name)"
cmake -S "$root" -B "$build/$name" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" -DYAT_BENCH=OFF \
  -DYAT_HOST_SERVER="$server" >/dev/null
cmake --build "$build/$name" -j4 --target kobu_release kobu_driver >/dev/null
release=$build/$name/release/kobu
driver=$build/$name/tools/release/kobu_driver.exe
export YAT_WINE_ARCH=$name WINEPREFIX=$build/$name/main-job-prefix  # made on first use
