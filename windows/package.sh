#!/usr/bin/env bash
# Makes the Windows build's two packages from a built tree (scripts/windows.sh calls it):
#   TREE/tq-1.10-win64.zip   a folder, tq-1.10/, that runs where it is unpacked
#   TREE/tq-1.10-setup.exe   the per-user installer (windows/tq.nsi, Debian's makensis)
# Usage: windows/package.sh TREE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "$1" && pwd)
stage=$tree/package/tq-1.10
rm -rf "$tree/package"
mkdir -p "$stage"
cp "$tree/tq.exe" "$tree/tqtool.exe" "$tree/tq.rhf" "$stage/"
x86_64-w64-mingw32-strip "$stage/tq.exe" "$stage/tqtool.exe"
# The texts in Windows' line ends, so Notepad of any age shows them as lines.
sed 's/$/\r/' "$root/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$root/packaging/copyright" >"$stage/COPYRIGHT.txt"
# Every file with one time, so the same build gives the same zip.
touch -d @"$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)" "$stage" "$stage"/*
rm -f "$tree/tq-1.10-win64.zip"
(cd "$tree/package" && zip -qrX9 "$tree/tq-1.10-win64.zip" tq-1.10)
makensis -V2 -DSOURCE="$stage" -DICON="$root/build/icons/tq.ico" \
  -DOUTFILE="$tree/tq-1.10-setup.exe" "$root/windows/tq.nsi" >/dev/null
echo "windows: $tree/tq-1.10-win64.zip ($(stat -c %s "$tree/tq-1.10-win64.zip") bytes)," \
  "$tree/tq-1.10-setup.exe ($(stat -c %s "$tree/tq-1.10-setup.exe") bytes)"
