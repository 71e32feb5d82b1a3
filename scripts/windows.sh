#!/usr/bin/env bash
# The game for Windows, cross-built here with Debian's MinGW-w64.
#   scripts/windows.sh         builds build-win/: tq.exe, tqtool.exe, tq_tests.exe and
#                              tq.rhf (the desktop build's), then the portable zip
#                              build-win/tq-1.10-win64.zip and the installer
#                              build-win/tq-1.10-setup.exe
#   scripts/windows.sh run     builds it, then starts the game under Wine
# The libraries (SDL2, libpng, FreeType, GoogleTest) are cross-built once from Debian's
# source packages and kept outside the clone (windows/deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The font, the icon and tq.rhf come from the desktop build's generators.
if [ ! -f build/build.ninja ]; then scripts/build.sh release; fi
ninja -C build tqdata tqicons >/dev/null
prefix=$(windows/deps.sh)
out=$root/build-win
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/windows/mingw-w64-x86_64.cmake" \
  -DTQ_WIN_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DTQ_WERROR=ON \
  -DTQ_NATIVE_BUILD="$root/build" >/dev/null
ninja -C "$out" tq tqtool tq_tests tqdata
windows/package.sh "$out"
if [ "${1:-}" = run ]; then
  shift
  export WINEDEBUG=${WINEDEBUG:--all}
  exec wine "$out/tq.exe" "$@"
fi
