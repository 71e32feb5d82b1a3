#!/usr/bin/env bash
# The Windows packages as a player meets them, under Wine in a new prefix and on an X server
# of this run's own:
# - the installer, run silently, puts the program in the user's own programs folder with
#   an uninstaller, a Start-menu entry and an entry among the installed programs;
# - the installed game, started from a folder without the archive, finds the one beside
#   it, opens its window and reaches the main menu, which shows exactly the picture the
#   Linux build makes of the same moment; QUIT saves the settings in %APPDATA%\tq;
# - the uninstaller takes the program, its entry and its Start-menu entry away and keeps
#   the settings, unless given /REMOVESETTINGS;
# - the zip, unpacked anywhere, runs from its folder, with every DLL its programs load
#   either Windows' own or beside them (Wine has builtin copies of some that Windows lacks).
# TQ_TEST_WINDOWS=0 skips it; TQ_WIN_BUILD names the Windows tree (default: build-win
# beside the build folder); TQ_SHOT_DIR, when set, keeps the window's pictures there.
set -u
source "$(dirname "$0")/lib.bash"
windows_tree tq-1.10-setup.exe tq-1.10-win64.zip
require_tools wine wineserver wineboot winepath Xvfb xdotool xwd xwdtopnm pngtopnm pamenlarge \
  unzip x86_64-w64-mingw32-objdump
started=$(date +%s)
now_ms() { echo $(($(date +%s%N) / 1000000)); }

export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_AUDIODRIVER=dummy
run_cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  wineserver -k 2>/dev/null
}

# --- the packages ------------------------------------------------------------------------
# Copied first: the Windows tree may be rebuilt while this runs. A copy is taken once the
# file stood still for a second and the copy equals it.
copy_built() {  # copy_built FILE DEST
  local before
  for _ in $(seq 30); do
    before=$(stat -c '%s %Y' "$1" 2>/dev/null)
    if [ -n "$before" ] && (($(date +%s) - $(stat -c %Y "$1") >= 1)) &&
      cp "$1" "$2" 2>/dev/null && cmp -s "$1" "$2" && [ "$before" = "$(stat -c '%s %Y' "$1")" ]; then
      return 0
    fi
    sleep 1
  done
  echo "FAIL: $1 did not stay still long enough to copy" >&2
  exit 1
}
mkdir -p "$work/pkg"
setup=$work/pkg/tq-1.10-setup.exe zip=$work/pkg/tq-1.10-win64.zip
copy_built "$win/tq-1.10-setup.exe" "$setup"
copy_built "$win/tq-1.10-win64.zip" "$zip"
echo "windows_install: zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$setup") bytes"

# No administrator asked for: Wine runs everything as one, so the installer's manifest
# is read instead. Windows takes a program named "setup" for an installer wanting one unless
# its manifest says otherwise.
expect_eq "the installer's execution level" 'level="asInvoker"' \
  "$(grep -a -o 'requestedExecutionLevel level="[A-Za-z]*"' "$setup" | sed 's/^requestedExecutionLevel //')"

# The zip: one folder, tq-1.10/, holding the programs, the archive, the two texts and
# nothing else but DLLs.
entries=$(unzip -Z1 "$zip")
others=$(grep -v '^tq-1\.10/' <<<"$entries")
[ -z "$others" ] || fail "the zip holds more than tq-1.10/: $others"
mkdir -p "$work/zip"
(cd "$work/zip" && unzip -q "$zip") || fail "the zip does not unpack"
portable=$work/zip/tq-1.10
files=$(cd "$portable" && LC_ALL=C ls)
expect_eq "the zip's files, DLLs aside" "COPYRIGHT.txt
README.txt
tq.exe
tq.rhf
tqtool.exe" "$(grep -vi '\.dll$' <<<"$files")"
dlls=$(grep -i '\.dll$' <<<"$files")
for text in README.txt COPYRIGHT.txt; do
  # Notepad of old shows a text with bare line feeds as one line.
  [ "$(grep -c $'\r$' "$portable/$text")" = "$(wc -l <"$portable/$text")" ] ||
    fail "$text: not every line ends in CR LF"
done

# Every DLL a program or a shipped DLL loads: shipped, or one that every Windows has.
windows_own="advapi32 bcrypt comctl32 comdlg32 crypt32 dbghelp dinput8 dwmapi gdi32 hid imm32
  kernel32 msvcrt ntdll ole32 oleaut32 setupapi shell32 shlwapi user32 userenv uxtheme version
  winmm ws2_32 xinput1_4"
for file in $(grep -i '\.\(exe\|dll\)$' <<<"$files"); do
  for dll in $(x86_64-w64-mingw32-objdump -p "$portable/$file" | sed -n 's/^\s*DLL Name: //p'); do
    grep -qixF "$dll" <<<"$files" && continue
    grep -qw "$(tr '[:upper:]' '[:lower:]' <<<"${dll%.*}")" <<<"$windows_own" ||
      fail "$file loads $dll, which Windows lacks and the zip does not hold"
  done
done

# --- a prefix of this run's own --------------------------------------------------------------
start_x
t0=$(now_ms)
timeout 120 wineboot -i >/dev/null 2>&1 || fail "wineboot did not make the prefix"
echo "windows_install: a new Wine prefix in $(($(now_ms) - t0)) ms"
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
[ -d "$user_dir" ] || { fail "no user folder in the prefix: $(ls "$WINEPREFIX/drive_c/users")"; finish; }
inst=$user_dir/AppData/Local/Programs/TORQUAN\ WORM\ DIMENSION
link=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/TORQUAN\ WORM\ DIMENSION.lnk
cfg=$user_dir/AppData/Roaming/tq/tq.cfg
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TorquanWormDimension'
# The installed programs' entry: one value of it, or nothing when there is none.
entry_value() { timeout 30 wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }

install() {  # install WHAT
  timeout 60 wine "$setup" /S >/dev/null 2>&1
  expect_eq "$1: the installer's status" 0 "$?"
  expect_eq "$1: the installed files" "$(printf '%s\n' $files uninstall.exe | LC_ALL=C sort)" \
    "$(cd "$inst" 2>/dev/null && LC_ALL=C ls)"
  [ -f "$link" ] || fail "$1: no Start-menu entry"
}
# An NSIS uninstaller copies itself to the temporary folder, starts that copy and returns
# at once: the work is done when the program's folder is gone.
uninstall() {  # uninstall WHAT ARGS...
  local what=$1
  shift
  timeout 60 wine "$inst/uninstall.exe" /S "$@" >/dev/null 2>&1
  for _ in $(seq 200); do
    [ -e "$inst" ] || break
    sleep 0.1
  done
  [ -e "$inst" ] && fail "$what: the program's folder is still there 20 s on: $(ls "$inst")"
  [ -e "$link" ] && fail "$what: the Start-menu entry is still there"
  [ -z "$(entry_value InstallLocation)" ] || fail "$what: the installed programs' entry is still there"
}

# --- installed -------------------------------------------------------------------------------
install "install"
for file in $files; do
  cmp -s "$portable/$file" "$inst/$file" || fail "the installed $file is not the zip's"
done
expect_eq "the installed programs' entry" "$(winepath -w "$inst")" "$(entry_value InstallLocation)"

# The logo, the story and the menu as the Linux build draws them with the package's archive, silent so
# the music's scope lies still.
mkdir -p "$work/native"
cp "$portable/tq.rhf" "$work/native/"
printf '%s\n' 'wait 5' 'shot logo.png' 'wait 95' 'key LShift' 'wait 150' 'shot story.png' \
  'key Space' 'wait 150' 'shot menu.png' >"$work/native/script.txt"
(cd "$work/native" && "$tq" -nosound -config tq.cfg -script script.txt >/dev/null 2>&1) ||
  fail "the Linux build made no pictures of the logo, the story and the menu"

# The window's picture as a PPM file, or nothing when there is no window to read.
window_ppm() { xwd -silent -id "$wid" 2>/dev/null | xwdtopnm 2>/dev/null; }
# Waits up to SECONDS for the window to show PICTURE (a PNG of 640x480, enlarged by the
# window's scale); keeps the last look in $work/NAME.ppm either way.
wait_for_picture() {  # wait_for_picture NAME PICTURE SECONDS
  local deadline=$(($(now_ms) + $3 * 1000))
  pngtopnm "$2" | pamenlarge "$scale" >"$work/want-$1.ppm"
  while :; do
    window_ppm >"$work/$1.ppm"
    cmp -s "$work/$1.ppm" "$work/want-$1.ppm" && return 0
    (($(now_ms) < deadline)) || return 1
    sleep 0.2
  done
}
keep_picture() {  # keep_picture NAME
  [ -n "${TQ_SHOT_DIR:-}" ] && mkdir -p "$TQ_SHOT_DIR" &&
    pnmtopng "$work/$1.ppm" >"$TQ_SHOT_DIR/windows_install-$1.png" 2>/dev/null
  return 0
}

# Started as the Start-menu entry would start it, but from a folder without tq.rhf.
mkdir -p "$work/elsewhere"
t0=$(now_ms)
(cd "$work/elsewhere" && exec wine "$inst/tq.exe" -nosound >"$work/stdout" 2>"$work/stderr") &
pid=$!
wid=
for _ in $(seq 1500); do
  wid=$(xdotool search --onlyvisible --name '^TQ$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
if [ -z "$wid" ]; then
  fail "the installed game opened no window named TQ in 30 s; its output: $(cat "$work/stdout" "$work/stderr")"
else
  echo "windows_install: the installed game's window appeared $(($(now_ms) - t0)) ms after its start"
  geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  scale=$((${geometry%x*} / 640))
  if ((scale < 1)) || [ "$geometry" != "$((640 * scale))x$((480 * scale))" ]; then
    fail "the window is $geometry, not 640x480 enlarged by a whole number"
    scale=1
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  if ! wait_for_picture logo "$work/native/logo.png" 15; then
    keep_picture logo
    fail "the window did not show the logo screen the Linux build shows"
  fi
  # The logo's key, the fade, the story; the story's key, the fade, the menu. Each key is
  # pressed once its screen is all there, waiting for it.
  xdotool key shift
  if ! wait_for_picture story "$work/native/story.png" 15; then
    keep_picture story
    fail "the window did not show the story screen the Linux build shows"
  fi
  xdotool key space
  if wait_for_picture menu "$work/native/menu.png" 15; then
    echo "windows_install: the main menu under Wine equals the Linux build's, pixel for pixel (scale $scale)"
  else
    fail "the main menu under Wine is not the Linux build's picture of it (scale $scale)"
  fi
  keep_picture menu
  quit_xkeys # QUIT: the settings saved, the farewell
  # The farewell waits for a key: one a second until the game ends.
  for _ in $(seq 10); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || break
    xdotool key Return 2>/dev/null
  done
  wait_end
  pid=
  expect_eq "the installed game's status after QUIT" 0 "$status"
fi
expect_eq "the installed game's start-up log" "
TORQUAN WORM DIMENSION V1.10

. rhf_open OK
. rhf_load OK, rhf_data_size: $(data_size "$portable/tq.rhf")
. obj_patch OK
* sound is disabled
. processing levels...OK
. initializing graphics..." "$(tr -d '\r' <"$work/stdout")"
expect_eq "QUIT saved tq.cfg in AppData/Roaming/tq" 421 "$(stat -c %s "$cfg" 2>/dev/null)"
[ -z "$(ls "$work/elsewhere")" ] || fail "the game wrote in the folder it was started from: $(ls "$work/elsewhere")"

# --- uninstalled, twice ------------------------------------------------------------------------
saved=$(md5sum <"$cfg" 2>/dev/null)
uninstall "uninstall"
expect_eq "the uninstaller kept tq.cfg as it was" "$saved" "$(md5sum <"$cfg" 2>/dev/null)"
install "second install"
uninstall "uninstall with /REMOVESETTINGS" /REMOVESETTINGS
[ -e "$cfg" ] && fail "/REMOVESETTINGS left tq.cfg"
[ -e "$(dirname "$cfg")" ] && fail "/REMOVESETTINGS left the folder of tq.cfg"

# --- the zip -----------------------------------------------------------------------------------
# Its DLLs must be the ones loaded, not Wine's builtin copies of them.
overrides=$WINEDLLOVERRIDES
for dll in $dlls; do overrides="$overrides;${dll%.*}=n"; done
out=$(cd "$portable" && WINEDLLOVERRIDES=$overrides timeout 30 wine tq.exe --version 2>&1 | tr -d '\r')
expect_eq "the zip's tq.exe --version" "TORQUAN WORM DIMENSION V1.10" "$out"
out=$(cd "$portable" && WINEDLLOVERRIDES=$overrides timeout 30 wine tq.exe --paths 2>&1 | tr -d '\r')
expect_eq "the zip's tq.exe --paths: the archive" "archive: $(winepath -w "$portable/tq.rhf")" \
  "$(grep '^archive:' <<<"$out")"
out=$(cd "$portable" && WINEDLLOVERRIDES=$overrides timeout 30 wine tqtool.exe list tq.rhf 2>&1 | tr -d '\r')
expect_eq "the zip's tqtool.exe lists the archive as Linux's tqtool does" \
  "$("$tqtool" list "$portable/tq.rhf")" "$out"

stop_x
echo "windows_install: $(($(date +%s) - started)) s"
finish
