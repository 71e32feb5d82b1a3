#!/usr/bin/env bash
# The start-up as a headless run shows it: log lines, failure paths, exit statuses.
set -u
source "$(dirname "$0")/lib.bash"

banner=$'\nTORQUAN WORM DIMENSION V1.10\n\n'
fatal_tail=$'  press any key to exit...\n'

# Without an archive: the banner, the failure, the prompt; status 1 after a key or when
# the script ends. (The game alone: build/tq would find the archive beside itself.)
mkdir -p "$work/empty"
lone=$(lone_tq)
out=$(cd "$work/empty" && "$lone" -headless; echo "status $?")
expect_eq "no archive, script ends" "${banner}! rhf_open failed
${fatal_tail}status 1" "$out"
printf 'wait 10\nkey Enter\nwait 10\n' >"$work/enter.txt"
out=$(cd "$work/empty" && "$lone" -headless -script "$work/enter.txt"; echo "status $?")
expect_eq "no archive, key pressed" "${banner}! rhf_open failed
${fatal_tail}status 1" "$out"

# A broken archive: wrong magic, then one cut short inside its data.
make_game_dir "$work/game"
mkdir -p "$work/badmagic" "$work/short"
{ printf 'RHF33\0'; tail -c +7 "$work/game/tq.rhf"; } >"$work/badmagic/tq.rhf"
head -c $(($(stat -c %s "$work/game/tq.rhf") - 100)) "$work/game/tq.rhf" >"$work/short/tq.rhf"
out=$(cd "$work/badmagic" && "$tq" -headless; echo "status $?")
expect_eq "wrong magic" "${banner}! rhf_open failed
${fatal_tail}status 1" "$out"
out=$(cd "$work/short" && "$tq" -headless; echo "status $?")
expect_eq "archive cut short" "${banner}. rhf_open OK
! rhf_load failed
${fatal_tail}status 1" "$out"

# A good archive: the start goes on through the pictures and the command line to the
# display, and ends in order when the window closes at the script's end.
ok_lines="${banner}. rhf_open OK
. rhf_load OK, rhf_data_size: $(data_size "$work/game/tq.rhf")
. obj_patch OK"
out=$(cd "$work/game" && "$tq" -headless -script "$work/enter.txt"; echo "status $?")
expect_eq "good archive" "${ok_lines}
. processing levels...OK
. initializing graphics...
status 0" "$out"
out=$(cd "$work/game" && "$tq" -headless -script "$work/enter.txt" -nosound -NOSOUND \
  -file "my levels.txt"; echo "status $?")
expect_eq "options, a level script that is not there" "${ok_lines}
* sound is disabled
* using external file: my levels.txt
. processing levels...
! syntax error in external file
${fatal_tail}status 1" "$out"
printf 'scene\nname "MINE"\nplane xy 0 0 0 4 4\n' >"$work/game/my levels.txt"
out=$(cd "$work/game" && "$tq" -headless -script "$work/enter.txt" -file "my levels.txt"; \
  echo "status $?")
expect_eq "a level script of one's own" "${ok_lines}
* using external file: my levels.txt
. processing levels...OK
. initializing graphics...
status 0" "$out"
out=$(cd "$work/game" && "$tq" -headless -warp 3 -file "my levels.txt"; echo "status $?")
expect_eq "-warp past the script's scenes" "${ok_lines}
* using external file: my levels.txt
. processing levels...OK
! -warp 3: the level script holds 1 scene(s)
${fatal_tail}status 1" "$out"

# Past the intro to the main menu, QUIT, and the farewell left to time out: an orderly end
# that writes the settings, 421 bytes, where there were none (the per-user folder, as the
# working folder holds no tq.cfg).
mkdir -p "$work/quit"
cp "$work/game/tq.rhf" "$work/quit/"
printf 'wait 100\nkey Enter\nwait 300\nkey Enter\nwait 200\n' >"$work/quit.txt"
{ quit_script; printf 'wait 700\n'; } >>"$work/quit.txt"
rm -f "$xdg_cfg"  # the runs above saved theirs on closing
out=$(cd "$work/quit" && "$tq" -headless -script "$work/quit.txt" >/dev/null; echo "status $?")
expect_eq "QUIT status" "status 0" "$out"
expect_eq "QUIT writes tq.cfg" 421 "$(stat -c %s "$xdg_cfg" 2>/dev/null)"

# An archive without one of the images the game draws by name, and one without the
# palette: each start ends with its own message while the log can still be read.
mkdir -p "$work/nohead" "$work/nopal"
{ find "$build/tq.rhf.d" -type f ! -name LS_WH2.HPX; echo "$build/LEVELS.DAT"; } >"$work/list"
xargs "$tqtool" pack "$work/nohead/tq.rhf" <"$work/list" >/dev/null
out=$(cd "$work/nohead" && "$tq" -headless; echo "status $?")
expect_eq "missing head tile" "${banner}. rhf_open OK
. rhf_load OK, rhf_data_size: $(data_size "$work/nohead/tq.rhf")
! obj_patch failed
${fatal_tail}status 1" "$out"
{ find "$build/tq.rhf.d" -type f ! -name TQ_PAL.COL; echo "$build/LEVELS.DAT"; } >"$work/list"
xargs "$tqtool" pack "$work/nopal/tq.rhf" <"$work/list" >/dev/null
out=$(cd "$work/nopal" && "$tq" -headless; echo "status $?")
expect_eq "missing palette" "${banner}. rhf_open OK
. rhf_load OK, rhf_data_size: $(data_size "$work/nopal/tq.rhf")
. obj_patch OK
. processing levels...OK
! TQ_PAL.COL missing or too short
${fatal_tail}status 1" "$out"

# F12 writes the screen to the next free tqNNNN.png of the screenshot folder and never
# reaches the game: the logo is still waiting for its key afterwards.
mkdir -p "$work/f12"
cp "$work/game/tq.rhf" "$work/f12/"
printf 'wait 5\nkey F12\nkey F12\nwait 5\nshot logo.png\n' >"$work/f12.txt"
(cd "$work/f12" && "$tq" -headless -script "$work/f12.txt" >/dev/null 2>&1)
for f in tq0000.png tq0001.png; do
  cmp -s "$xdg_shots/$f" "$work/f12/logo.png" || fail "F12: $f is not the logo screen"
done
[ -e "$work/game/tq.cfg" ] && fail "a run wrote tq.cfg into a working folder that had none"

# A script error names its line and ends the run with status 2, before anything starts.
printf 'wait 1\nkey Enter Foo\n' >"$work/bad.txt"
err=$( (cd "$work/game" && "$tq" -headless -script "$work/bad.txt" >"$work/stdout") 2>&1)
expect_eq "script error status" 2 "$?"
case "$err" in *"line 2: unknown key name 'Foo'"*) ;; *) fail "script error message: $err" ;; esac
expect_eq "script error writes no log" "" "$(cat "$work/stdout")"

# Screenshots of the log: an indexed PNG of the window's client area.
printf 'wait 5\nshot %s\nkey Enter\n' "$work/log.png" >"$work/shot.txt"
(cd "$work/empty" && "$lone" -headless -script "$work/shot.txt" >/dev/null)
[ "$(head -c 8 "$work/log.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "shot wrote no PNG"

# -wav leaves a sound file even when nothing was played: a header and no samples.
(cd "$work/game" && "$tq" -headless -nosound -wav "$work/out.wav" >/dev/null)
expect_eq "-wav file" "RIFF 44" "$(head -c 4 "$work/out.wav") $(stat -c %s "$work/out.wav")"

# --version and --help; bad host options.
expect_eq "--version" "TORQUAN WORM DIMENSION V1.10" "$("$tq" --version)"
"$tq" --help | grep -q -- '-headless' || fail "--help does not list -headless"
"$tq" -seed 2>/dev/null
expect_eq "-seed without a number" 2 "$?"

# Speed: a script of 60,000 ticks (ten minutes of play) runs in well under 3 s.
printf 'wait 60000\nkey Enter\n' >"$work/long.txt"
t0=$(date +%s%N)
(cd "$work/game" && "$tq" -headless -script "$work/long.txt" >/dev/null)
t1=$(date +%s%N)
ms=$(((t1 - t0) / 1000000))
echo "60,000 headless ticks: $ms ms"
if ! sanitized && [ "$ms" -ge 3000 ]; then fail "60,000 ticks took $ms ms"; fi

finish
