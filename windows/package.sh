#!/usr/bin/env bash
# Makes the Windows build's two packages from a built tree (scripts/windows.sh calls it):
#   TREE/tq-1.10-win64.zip   a folder, tq-1.10/, that runs where it is unpacked
#   TREE/tq-1.10-setup.exe   the per-user installer (windows/tq.nsi, Debian's makensis)
# Both hold the same files: those staged in TREE/package/tq-1.10.
# Usage: windows/package.sh TREE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "$1" && pwd)
sysroot=/usr/x86_64-w64-mingw32
stage=$tree/package/tq-1.10
rm -rf "$tree/package"
mkdir -p "$stage"
cp "$tree/tq.exe" "$tree/tqtool.exe" "$tree/tq.rhf" "$stage/"
when=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
x86_64-w64-mingw32-strip "$stage/tq.exe" "$stage/tqtool.exe"
# strip stamps each program with the time it ran (the PE header's TimeDateStamp) and sums
# the file into its CheckSum: the last commit's time instead, as for the files below, and
# the sum made again over the file so changed.
for exe in "$stage/tq.exe" "$stage/tqtool.exe"; do
  perl -e 'my ($name, $when) = @ARGV;
    open my $f, "+<:raw", $name or die "$name: $!\n";
    local $/; my $d = <$f>;
    my $pe = unpack "V", substr $d, 60, 4;
    substr($d, $pe, 4) eq "PE\0\0" or die "$name: not a PE file\n";
    substr($d, $pe + 8, 4) = pack "V", $when;
    my $at = $pe + 24 + 64;  # the optional header'"'"'s CheckSum
    substr($d, $at, 4) = pack "V", 0;
    my $sum = 0;
    $sum += $_, $sum = ($sum & 0xffff) + ($sum >> 16) for unpack "v*", $d . "\0";
    substr($d, $at, 4) = pack "V", $sum + length $d;
    seek $f, 0, 0; print $f $d;' "$exe" "$when"
done

# Every DLL the programs load must be on every Windows or beside them. Wine has builtin
# copies of some that Windows lacks (zlib1.dll), so a run under Wine does not show a
# missing one: the imports are read here instead. One found in MinGW's tree is shipped
# beside the programs (and its own imports read in turn); any other stops the packaging.
windows_own=(advapi32 bcrypt comctl32 comdlg32 crypt32 dbghelp dinput8 dwmapi gdi32 hid imm32
  kernel32 msvcrt ntdll ole32 oleaut32 setupapi shell32 shlwapi user32 userenv uxtheme version
  winmm ws2_32 xinput1_4)
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]'; }
todo=("$stage/tq.exe" "$stage/tqtool.exe")
while ((${#todo[@]})); do
  file=${todo[0]}
  todo=("${todo[@]:1}")
  for dll in $(imports "$file"); do
    case " ${windows_own[*]} " in *" ${dll%.dll} "*) continue ;; esac
    [ -e "$stage/$dll" ] && continue
    found=$(find "$sysroot/bin" "$sysroot/lib" -maxdepth 1 -iname "$dll" 2>/dev/null | head -n 1)
    if [ -z "$found" ]; then
      echo "windows: $(basename "$file") needs $dll, which is neither Windows' own nor in $sysroot" >&2
      exit 1
    fi
    echo "windows: $(basename "$file") needs $dll: shipped beside it ($found)" >&2
    cp "$found" "$stage/$dll"
    todo+=("$stage/$dll")
  done
done

# The texts in Windows' line ends, so Notepad of any age shows them as lines.
sed 's/$/\r/' "$root/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$root/packaging/copyright" >"$stage/COPYRIGHT.txt"
# Every file with one time, in one order, its time kept in UTC, so the same build gives the
# same zip.
touch -d @"$when" "$stage" "$stage"/*
files=$(cd "$stage" && LC_ALL=C ls)
rm -f "$tree/tq-1.10-win64.zip"
(cd "$tree/package" && TZ=UTC zip -qX9 "$tree/tq-1.10-win64.zip" tq-1.10 $(printf 'tq-1.10/%s\n' $files))

# The installer's list of files, written from the same folder, so it installs and removes
# exactly what the zip holds.
{
  echo '!macro TQ_INSTALL_FILES'
  for f in $files; do echo "  File \"$stage/$f\""; done
  echo '!macroend'
  echo '!macro TQ_REMOVE_FILES'
  for f in $files; do echo "  Delete \"\$INSTDIR\\$f\""; done
  echo '!macroend'
} >"$tree/package/files.nsh"
makensis -V2 -DFILES="$tree/package/files.nsh" -DICON="$root/build/icons/tq.ico" \
  -DOUTFILE="$tree/tq-1.10-setup.exe" "$root/windows/tq.nsi" >/dev/null
echo "windows: $tree/tq-1.10-win64.zip ($(stat -c %s "$tree/tq-1.10-win64.zip") bytes)," \
  "$tree/tq-1.10-setup.exe ($(stat -c %s "$tree/tq-1.10-setup.exe") bytes)"
