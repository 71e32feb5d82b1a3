#!/usr/bin/env bash
# The libraries the Windows build links, cross-built from Debian's own source packages with
# Debian's MinGW-w64 (posix threads): SDL2 (the same 2.26.5 as the Linux build's), libpng,
# FreeType (tqtool's font cutter) and GoogleTest (the unit tests under Wine). zlib is
# Debian's libz-mingw-w64-dev. Everything is static, so the game needs no DLL beside it.
#
# They are built once into a cache outside the clone and kept: a second build, or a fresh
# clone on the same machine, finds them there. The folder's name carries the versions and
# the toolchain file's digest and the recipe's number below (raise it when a library's
# options change), so a change of any builds afresh beside the old one.
#
# Usage: windows/deps.sh          prints the prefix (building what is missing first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/torquan
sources=$cache/win-src

sdl_pkg=libsdl2 sdl_version=2.26.5+dfsg
png_pkg=libpng1.6 png_version=1.6.39
ft_pkg=freetype ft_version=2.12.1+dfsg
recipe=1
key=$(echo "$recipe $sdl_version $png_version $ft_version $(cat "$toolchain")" | sha256sum | cut -c1-12)
prefix=$cache/win64-$key
mkdir -p "$sources" "$prefix"

log() { echo "windows deps: $*" >&2; }

# Debian's sources come from the same registry as its packages once a deb-src entry names it.
fetch_source() {
  local pkg=$1 dir=$2
  [ -d "$sources/$dir" ] && return 0
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ "$(id -u)" -ne 0 ]; then
      log "fetching $pkg's source needs a deb-src entry in apt's sources, and adding one needs root"
      exit 1
    fi
    log "adding the source entries of Debian's registry"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        > /etc/apt/sources.list.d/tq-deb-src.sources
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/tq-deb-src.list
    fi
    apt-get update -qq
  fi
  log "fetching the source of $pkg"
  (cd "$sources" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
    apt-get update -qq
    (cd "$sources" && apt-get source -qq "$pkg" >/dev/null)
  }
  [ -d "$sources/$dir" ] || { log "apt-get source $pkg gave no $dir"; exit 1; }
}

# cmake_build NAME SOURCE-DIR [CMAKE ARGS...]: configures, builds and installs into the prefix.
cmake_build() {
  local name=$1 src=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  log "building $name for Windows (once; kept in $prefix)"
  local tree=$prefix/.build/$name
  rm -rf "$tree"
  mkdir -p "$prefix/.build"
  cmake -S "$src" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTQ_WIN_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$tree.log" 2>&1 || { tail -30 "$tree.log" >&2; exit 1; }
  ninja -C "$tree" install >>"$tree.log" 2>&1 || { tail -30 "$tree.log" >&2; exit 1; }
  rm -rf "$tree"
  touch "$prefix/.built-$name"
}

fetch_source "$sdl_pkg" "libsdl2-$sdl_version"
cmake_build sdl2 "$sources/libsdl2-$sdl_version" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

fetch_source "$png_pkg" "libpng1.6-$png_version"
cmake_build png "$sources/libpng1.6-$png_version" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF

fetch_source "$ft_pkg" "freetype-$ft_version"
cmake_build freetype "$sources/freetype-$ft_version" -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

# Debian's googletest package ships the sources ready to build for another target.
cmake_build gtest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

echo "$prefix"
