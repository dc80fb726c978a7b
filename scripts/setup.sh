#!/usr/bin/env bash
# Installs what the builds and tests need on Debian 12, as root. Idempotent:
# only what is missing is installed. Also builds a static libpng for MinGW
# from Debian's source package into the build folder (cached there).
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

# Static libpng for MinGW, from the newest libpng1.6 source whose files download.
png_prefix=$build/deps/mingw-libpng
if [ ! -f "$png_prefix/lib/libpng.a" ]; then
  work=$build/deps/libpng-src
  rm -rf "$work"
  mkdir -p "$work"
  versions=$(apt-cache showsrc libpng1.6 2>/dev/null | awk '/^Version:/{print $2}' | sort -V -r -u)
  got=
  for v in $versions; do
    if (cd "$work" && apt-get source -qq --download-only "libpng1.6=$v" >/dev/null 2>&1); then
      got=$v
      break
    fi
    rm -f "$work"/*
  done
  [ -n "$got" ] || { echo "setup: no libpng1.6 source could be downloaded" >&2; exit 1; }
  (cd "$work" && dpkg-source -x ./*.dsc src >/dev/null 2>&1)
  cmake -S "$work/src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$png_prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON >/dev/null
  cmake --build "$work/build" -j8 >/dev/null
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"
  echo "setup: built static libpng $got for MinGW in $png_prefix"
fi
