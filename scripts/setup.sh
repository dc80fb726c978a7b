#!/usr/bin/env bash
# Installs what the builds and tests need on Debian 12, as root. Idempotent:
# only what is missing is installed. Also builds static libpngs for MinGW
# (i686 and x86_64) from Debian's source package into the build folder
# (cached there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YAT_BUILD_DIR:-$root/build}
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake make g++ clang libclang-rt-14-dev python3 openssl
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  libz-mingw-w64-dev zlib1g-dev libpng-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  xvfb xauth wine wine32 fonts-wqy-zenhei locales dpkg-dev
  dante-server microsocks tinyproxy openssh-server openssh-client libnss-wrapper
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
src_list=/etc/apt/sources.list.d/yat-deb-src.sources
if [ ! -f "$src_list" ]; then
  cat > "$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
  echo "setup: installing ${missing[*]:-(package lists only)}"
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine reads the locale from LC_ALL: zh_CN.UTF-8 gives the ANSI code page 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# Static libpng for MinGW, from the newest libpng1.6 source whose files
# download: the i686 one for the product, the x86_64 one for the 64-bit test
# build (used where 32-bit programs cannot run). One source serves both.
png_work=$build/deps/libpng-src
png_got=
build_mingw_libpng() {  # toolchain file, install prefix
  local toolchain=$1 prefix=$2
  [ -f "$prefix/lib/libpng.a" ] && return 0
  if [ -z "$png_got" ]; then
    rm -rf "$png_work"
    mkdir -p "$png_work"
    local versions v
    versions=$(apt-cache showsrc libpng1.6 2>/dev/null | awk '/^Version:/{print $2}' | sort -V -r -u)
    for v in $versions; do
      if (cd "$png_work" && apt-get source -qq --download-only "libpng1.6=$v" >/dev/null 2>&1); then
        png_got=$v
        break
      fi
      rm -f "$png_work"/*
    done
    [ -n "$png_got" ] || { echo "setup: no libpng1.6 source could be downloaded" >&2; exit 1; }
    (cd "$png_work" && dpkg-source -x ./*.dsc src >/dev/null 2>&1)
  fi
  rm -rf "$png_work/build"
  cmake -S "$png_work/src" -B "$png_work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON >/dev/null
  cmake --build "$png_work/build" -j8 >/dev/null
  cmake --install "$png_work/build" >/dev/null
  echo "setup: built static libpng $png_got for MinGW in $prefix"
}
build_mingw_libpng "$root/cmake/mingw-i686.cmake" "$build/deps/mingw-libpng"
build_mingw_libpng "$root/cmake/mingw-x86_64.cmake" "$build/deps/mingw64-libpng"
rm -rf "$png_work"
