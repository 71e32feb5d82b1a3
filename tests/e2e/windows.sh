#!/usr/bin/env bash
# The Windows build (scripts/windows.sh) under Wine, in a prefix and on an X server of this
# run's own, against the Linux build of the same sources:
# - headless runs give the same bytes: the start-up log, screenshots, WAV captures, the
#   end lines and statuses of bad input (no archive, a bad option, a damaged tq.cfg, a demo
#   of another version), --help printed to the caller;
# - every campaign demo replays to its recorded end line, and a demo recorded under Wine
#   replays on Linux to the same line;
# - the real window: its first frame timed against the native one, and the ways out that
#   keep the settings (Alt+F4, the session ending);
# - sound through Wine into this run's own PulseAudio null sink, with a Linux value of
#   SDL_AUDIODRIVER in the environment that the Windows build must pass over.
# TQ_TEST_WINDOWS=0 skips it; TQ_WIN_BUILD names the Windows tree (default: build-win
# beside the build folder).
set -u
source "$(dirname "$0")/lib.bash"
windows_tree tq.exe tq.rhf
require_tools wine wineserver x86_64-w64-mingw32-objdump file Xvfb xdotool xwd xwdtopnm pulseaudio parec pactl sox
demos=$(cd "$(dirname "$0")/../demos" && pwd)

export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
run_cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${native_xpid:-}" ] && kill "$native_xpid" 2>/dev/null
  declare -F pulse_cleanup >/dev/null && pulse_cleanup
  wineserver -k 2>/dev/null
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The X servers first: Wine's desktop process, started with the prefix's first program,
# serves every later one, and one started without a display never shows a window. The
# native windows have an X server of their own: after a native SDL window has been on the
# same X server, Wine's next windows take ten seconds to appear, and the other way round
# an SDL window may not show at all (an X server without a window manager; nothing a
# player meets).
start_x
native_display=$DISPLAY native_xpid=$xpid
start_x
wine_display=$DISPLAY
t0=$(now_ms)
wineboot -i >/dev/null 2>&1
echo "windows: a new Wine prefix in $(($(now_ms) - t0)) ms"
# A fault ends the program with Wine's report on standard error, never a dialog that
# waits for a click: the run then fails instead of hanging.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wtq() { wine "$win/tq.exe" "$@"; }

# --- the programs --------------------------------------------------------------------------
# tq.exe a program of the GUI subsystem (no console window), tqtool.exe of the console's;
# tq.exe carries the game's icon (each picture of it, byte for byte), its version and its
# manifest (DPI-aware, UTF-8 paths, no elevation).
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]]*[0-9]*[[:space:]]*//p'; }
expect_eq "tq.exe's subsystem" "(Windows GUI)" "$(subsystem "$win/tq.exe")"
expect_eq "tqtool.exe's subsystem" "(Windows CUI)" "$(subsystem "$win/tqtool.exe")"
for png in "$build"/icons/hicolor/*/apps/*.png; do
  perl -0777 -e 'local $/; open my $e, "<:raw", $ARGV[0] or exit 2; open my $p, "<:raw", $ARGV[1] or exit 2;
    exit(index(<$e>, <$p>) < 0)' "$win/tq.exe" "$png" || fail "tq.exe lacks the icon's $(basename "$(dirname "$(dirname "$png")")")"
done
strings -el "$win/tq.exe" | grep -qx 'TORQUAN WORM DIMENSION' || fail "tq.exe has no version information"
for want in 'PerMonitorV2' 'activeCodePage' 'level="asInvoker"'; do
  grep -qF "$want" "$win/tq.exe" || fail "tq.exe's manifest lacks $want"
done
for exe in tq tqtool; do
  x86_64-w64-mingw32-objdump -p "$win/$exe.exe" | grep -qi 'DLL Name: zlib1.dll\|DLL Name: SDL2\|DLL Name: libstdc\|DLL Name: libwinpthread\|DLL Name: libgcc' &&
    fail "$exe.exe needs a DLL that is not Windows' own"
done

# --- headless: the same bytes ----------------------------------------------------------
# both NAME ARGS...: the run in $work/native/NAME and under Wine in $work/wine-run/NAME,
# each from a folder holding the archive and the script; then every file they wrote,
# their standard output and error and their statuses must be equal.
both() {
  local name=$1
  shift
  local side
  for side in native wine-run; do
    local dir=$work/$side/$name
    mkdir -p "$dir"
    cp "$build/tq.rhf" "$dir/"
    [ -f "$work/script-$name" ] && cp "$work/script-$name" "$dir/script.txt"
    [ -f "$work/cfg-$name" ] && cp "$work/cfg-$name" "$dir/tq.cfg"
    local status=0
    if [ "$side" = native ]; then
      (cd "$dir" && "$tq" "$@" </dev/null >stdout 2>stderr) || status=$?
    else
      (cd "$dir" && wtq "$@" </dev/null >stdout 2>stderr) || status=$?
    fi
    echo "$status" >"$dir/status"
    rm "$dir/tq.rhf"
  done
  local file
  for file in $(cd "$work/native/$name" && ls); do
    if [ ! -f "$work/wine-run/$name/$file" ]; then
      fail "$name: Windows wrote no $file"
    elif ! cmp -s "$work/native/$name/$file" "$work/wine-run/$name/$file"; then
      fail "$name: $file differs"
      diff <(head -c 2000 "$work/native/$name/$file") <(head -c 2000 "$work/wine-run/$name/$file") \
        | head -n 10 >&2
    fi
  done
  for file in $(cd "$work/wine-run/$name" && ls); do
    [ -f "$work/native/$name/$file" ] || fail "$name: only Windows wrote $file"
  done
}

# The intro, the menu, a game started from it, the keys and the pictures of each.
cat >"$work/script-menu" <<'EOF'
wait 20
shot log.png
wait 250
shot intro.png
key Enter
wait 150
shot menu.png
key Enter
wait 300
shot play.png
key Right
wait 60
key Up
wait 120
shot moved.png
key Esc
wait 100
shot back.png
EOF
both menu -script script.txt -seed 11 -config tq.cfg -wav sound.wav
# A scene played with the sound captured, then quit from the menu: the settings saved.
{
  printf 'wait 100\nkey Left\nwait 80\nkey Down\nwait 200\nshot scene.png\nkey Esc\nwait 50\n'
  printf 'key Esc\nwait 100\n'
  quit_script
  printf 'wait 100\n'
} >"$work/script-scene"
both scene -warp 3 -script script.txt -seed 5 -config tq.cfg -wav sound.wav
# A damaged tq.cfg: the defaults, as designed.
head -c 100 /dev/urandom >"$work/cfg-damaged"
cp "$work/script-menu" "$work/script-damaged"
both damaged -script script.txt -seed 2 -config tq.cfg
# A level script of one's own written on Windows: carriage returns at every line's end.
printf 'scene\r\nname "MINE"\r\nplane xy 0 0 0 4 4\r\n' >"$work/crlf.txt"
printf 'wait 300\nshot mine.png\n' >"$work/script-crlf"
both crlf -script script.txt -seed 1 -config tq.cfg -file "$work/crlf.txt" -warp 1
# Bad input: an option the game has not; a demo of another version (its checksum made
# right again); the usage and the version printed to the caller.
both badoption -seed
perl -MCompress::Zlib -0777 -pe 's/V1\.10/V1.11/; substr($_, 12, 4) = pack("V", length($_));
  substr($_, -4) = pack("V", crc32(substr($_, 0, -4)));' "$demos/gameover.tqd" >"$work/version.tqd"
both version -headless -playdemo "$work/version.tqd"
grep -q 'recorded by TORQUAN WORM DIMENSION V1.11' "$work/wine-run/version/stderr" ||
  fail "another version's demo: not refused with its line"
both help --help
both version_option --version
# No archive beside the program nor in the working folder: the failure prompt, status 1.
mkdir -p "$work/lone-win" "$work/nothing"
cp "$win/tq.exe" "$work/lone-win/"
out=$(cd "$work/nothing" && wine "$work/lone-win/tq.exe" -headless </dev/null 2>&1; echo "status $?")
expect_eq "no archive" "$(cd "$work/nothing" && "$(lone_tq)" -headless </dev/null 2>&1; echo "status $?")" "$out"
expect_eq "the menu run's status" 0 "$(cat "$work/wine-run/menu/status")"
[ "$(stat -c %s "$work/wine-run/scene/tq.cfg" 2>/dev/null)" = 421 ] ||
  fail "the scene's run under Wine saved no settings"
[ "$(stat -c %s "$work/wine-run/menu/sound.wav")" -gt 100000 ] || fail "the menu run's WAV is short"

# --- demos ---------------------------------------------------------------------------------
# Every campaign demo replays under Wine to its recorded end line; timed against Linux.
ticks=0 native_ms=0 wine_ms=0
while IFS= read -r entry; do
  [[ -z "$entry" || "$entry" == \#* ]] && continue
  demo=${entry%%: *}
  want=${entry#*: }
  ticks=$((ticks + $(sed -n 's/.*ticks \([0-9]*\),.*/\1/p' <<<"$want")))
  t0=$(now_ms)
  "$tq" -headless -playdemo "$demos/$demo" -config "$work/n.cfg" </dev/null >/dev/null 2>&1
  t1=$(now_ms)
  line=$(wtq -headless -playdemo "$demos/$demo" -config "$work/w.cfg" </dev/null 2>"$work/demo.err" |
    grep '^demo: ')
  t2=$(now_ms)
  native_ms=$((native_ms + t1 - t0)) wine_ms=$((wine_ms + t2 - t1))
  if [ "$line" != "$want" ]; then
    fail "$demo under Wine does not replay as recorded"
    echo "  recorded: $want" >&2
    echo "  replayed: $line" >&2
    sed 's/^/    /' "$work/demo.err" >&2
  fi
done <"$demos/expected.txt"
[ -e "$work/w.cfg" ] && fail "a replay under Wine wrote the settings"
echo "windows: the demos ($ticks ticks) replay in $native_ms ms on Linux," \
  "$wine_ms ms under Wine: $((ticks * 1000 / (native_ms > 0 ? native_ms : 1))) and" \
  "$((ticks * 1000 / (wine_ms > 0 ? wine_ms : 1))) ticks a second"

# A run recorded under Wine replays on Linux to the line the Wine run printed.
mkdir -p "$work/rec"
cp "$build/tq.rhf" "$work/rec/"
{
  printf 'wait 100\nkey Right\nwait 200\nkey Down\nwait 300\nkey Left\nwait 200\n'
  printf 'key Esc\nwait 50\nkey Esc\nwait 100\n'
} >"$work/rec/script.txt"
recorded=$(cd "$work/rec" && wtq -script script.txt -warp 2 -seed 9 -config tq.cfg -record w.tqd \
  </dev/null 2>/dev/null | grep '^demo: ')
replayed=$("$tq" -headless -playdemo "$work/rec/w.tqd" -config "$work/r.cfg" </dev/null 2>/dev/null |
  grep '^demo: ')
[ -n "$recorded" ] || fail "the recording under Wine printed no end line"
expect_eq "a demo recorded under Wine, replayed on Linux" "$recorded" "$replayed"

# --- the window ----------------------------------------------------------------------------
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"
# Starts the game (RUN: native or wine) in the window with fresh settings (ARGS follow);
# sets pid, wid and first (ms from the start to the window on the screen).
start_window() {
  local run=$1
  shift
  rm -f "$work/game/tq.cfg"
  if [ "$run" = native ]; then export DISPLAY=$native_display; else export DISPLAY=$wine_display; fi
  local t0
  t0=$(now_ms)
  if [ "$run" = native ]; then
    (cd "$work/game" && exec "$tq" -config tq.cfg "$@" >"$work/stdout" 2>"$work/stderr") &
  else
    (cd "$work/game" && exec wine "$win/tq.exe" -config tq.cfg "$@" >"$work/stdout" 2>"$work/stderr") &
  fi
  pid=$!
  wid=
  # Wine's first window in a new prefix sets up its fonts and desktop first: up to 90 s.
  while [ $(($(now_ms) - t0)) -lt 90000 ]; do
    wid=$(xdotool search --onlyvisible --name '^TQ$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.02
  done
  first=$(($(now_ms) - t0))
  [ -n "$wid" ] || fail "$run: no window named TQ; its standard error: $(head -c 2000 "$work/stderr")"
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# close_window RUN: the way a player closes the window there. Wine's window takes Alt+F4
# itself, as Windows does; on Linux it is the window manager's, and Xvfb has none: the
# session's SIGTERM stands in for it.
close_window() {
  if [ "$1" = wine ]; then xdotool key --window "$wid" alt+F4; else kill -TERM "$pid"; fi
  wait_end
  expect_eq "$1: the close's status" 0 "$status"
  [ "$(stat -c %s "$work/game/tq.cfg" 2>/dev/null)" = 421 ] || fail "$1: the close saved no settings"
}
# Wine's first window in a new prefix starts its desktop: not counted.
start_window wine
# F12: the screenshot beside the settings named with -config, a 640x480 PNG.
sleep 1
xdotool key --window "$wid" F12
for _ in $(seq 50); do
  [ -s "$work/game/tq0000.png" ] && break
  sleep 0.1
done
expect_eq "F12 under Wine" "PNG image data, 640 x 480, 8-bit colormap, non-interlaced" \
  "$(file -b "$work/game/tq0000.png" 2>&1)"
close_window wine
wine_first=()
for _ in 1 2 3; do
  start_window wine
  wine_first+=("$first")
  sleep 0.5
  close_window wine
done

# The session ends (log off, shut down): the settings are saved in the answer to it.
start_window wine
sleep 1
wineboot --end-session >/dev/null 2>&1
wait_end
expect_eq "session end: status" 0 "$status"
expect_eq "session end: standard error" "tq: the session ends; closing" "$(grep -v '^XGetInputFocus' "$work/stderr")"
[ "$(stat -c %s "$work/game/tq.cfg" 2>/dev/null)" = 421 ] || fail "session end: no settings saved"

# --- sound ---------------------------------------------------------------------------------
source "$(dirname "$0")/pulse.bash"
start_pulse || fail "the PulseAudio daemon does not start: $(tail -n 3 "$pulse/log")"
# sound_run RUN: the game in the window taken past the intro and the story to the menu,
# whose song plays, recorded from the sink into $work/RUN.raw; sets rms (of the menu's six
# seconds: the intro's stillness before it is silence).
sound_run() {
  start_window "$1" -audio-stats
  start_recording "$work/$1.raw"
  sleep 2.5
  xdotool key --window "$wid" Return
  sleep 1.5
  xdotool key --window "$wid" Return
  sleep 8
  close_window "$1"
  stop_recording
  rms=$(loudness "$work/$1.raw" 6 6)
}
# A Linux value of the sound driver, as a Linux session may have set it: the native game
# takes it, the Windows build must pass it over.
export SDL_AUDIODRIVER=pulseaudio
sound_run wine
wine_rms=$rms
grep -q 'SDL_AUDIODRIVER=pulseaudio names no sound driver of Windows; passed over' "$work/stderr" ||
  fail "sound: the Linux driver's name was not passed over"
stats=$(grep '^audio: ' "$work/stderr")
echo "windows: under Wine, $stats"
if [[ $stats =~ ^audio:\ mixed\ ([0-9]+),\ played\ ([0-9]+),\ stale\ ([0-9]+),\ reopened\ ([0-9]+)$ ]]; then
  expect_eq "sound: stale blocks" 0 "${BASH_REMATCH[3]}"
  [ "${BASH_REMATCH[2]}" -gt 400 ] || fail "sound: the device played ${BASH_REMATCH[2]} blocks in 12 s"
else
  fail "sound: no audio line; standard error: $(cat "$work/stderr")"
fi
sound_run native
native_rms=$rms
echo "windows: the null sink's recording: RMS $native_rms native, $wine_rms under Wine"
# The menu's song heard (as loud as the native sound test asks) and as loud as on Linux,
# within a half (the two start at other moments of the song).
awk -v w="${wine_rms:-0}" -v n="${native_rms:-0}" 'BEGIN {exit !(n > 0.01 && w > 0.01 && w > n / 2)}' ||
  fail "sound: the recording under Wine is silent or quiet (RMS $wine_rms against $native_rms)"
export SDL_AUDIODRIVER=dummy

# The native window's first frames, for the comparison.
native_first=()
for _ in 1 2 3; do
  start_window native
  native_first+=("$first")
  sleep 0.5
  close_window native
done
nf=$(median "${native_first[@]}") wf=$(median "${wine_first[@]}")
echo "windows: start to the first frame, median of 3: native $nf ms (${native_first[*]})," \
  "Wine $wf ms (${wine_first[*]}): $(awk -v w="$wf" -v n="$nf" 'BEGIN {printf "%.1f", w / n}') times"
stop_x
finish
