#!/usr/bin/env bash
# Every way out of the game ends with a defined status and one line on standard error, never
# an abort or a core file: the window destroyed from outside, the X server gone, SIGTERM,
# SIGHUP and SIGINT in the window and headless, and a failed start. Each run has an X server
# of its own, so one can be taken away. The ways a player or the session closes the game
# keep the settings; a failed start writes none.
set -u
source "$(dirname "$0")/lib.bash"
require_tools Xvfb xdotool
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"

# Starts the game in the window with fresh settings in $work/game/tq.cfg (ARGS follow);
# sets pid and wid. SIGINT is left to the game: a shell starts a background job with it
# ignored, which the game keeps as it keeps nohup's.
start_window_game() {
  rm -f "$work/game/tq.cfg"
  (cd "$work/game" && exec env --default-signal=INT "$tq" -config tq.cfg "$@" \
    >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
  [ -n "$wid" ] || fail "no window named TQ"
  sleep 1
}

# expect_way WHAT STATUS LINE SAVED: the run of $pid ends with STATUS, its standard error is
# the one LINE, and tq.cfg was written (SAVED yes) or not (no).
expect_way() {
  wait_end
  expect_eq "$1: status" "$2" "$status"
  expect_eq "$1: standard error" "$3" "$(cat "$work/stderr")"
  local saved=no
  [ "$(stat -c %s "$work/game/tq.cfg" 2>/dev/null)" = 421 ] && saved=yes
  expect_eq "$1: settings saved" "$4" "$saved"
  if grep -q -e terminate -e Abort "$work/stderr"; then fail "$1: aborted"; fi
}

# The window destroyed by another client, as a window manager's kill or xdotool does.
start_x
start_window_game
xdotool windowclose "$wid"
expect_way "window destroyed" 0 "tq: the window was destroyed from outside; closing" yes
stop_x

# The X server ends under the game.
start_x
start_window_game
stop_x
expect_way "X server gone" 1 "tq: the display went away; the game ends" yes

# The signals to end, in the window.
start_x
for sig in TERM HUP INT; do
  start_window_game
  kill -"$sig" "$pid"
  expect_way "SIG$sig in the window" 0 "tq: SIG$sig: closing" yes
done

# A failed start (no archive where -data points): the fatal prompt is up; closing it ends
# the run as the failure it is, and nothing is saved.
mkdir -p "$work/empty"
start_window_game -data "$work/empty"
kill -TERM "$pid"
expect_way "SIGTERM at the fatal prompt" 1 "tq: the game cannot start: rhf_open failed
tq: SIGTERM: closing" no
stop_x

# Headless: a run that would take a while, ended by the signals.
printf 'wait 5000000\nclose\n' >"$work/long.txt"
for sig in INT TERM; do
  rm -f "$work/game/tq.cfg"
  (cd "$work/game" && exec env --default-signal=INT "$tq" -headless -script "$work/long.txt" \
    -config tq.cfg >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  sleep 1
  kill -"$sig" "$pid"
  expect_way "SIG$sig headless" 0 "tq: SIG$sig: closing" yes
done

# A failed start headless, the script's end closing the prompt.
rm -f "$work/game/tq.cfg"
printf 'wait 10\nclose\n' >"$work/short.txt"
(cd "$work/game" && exec "$tq" -headless -script "$work/short.txt" -data "$work/empty" \
  -config tq.cfg >"$work/stdout" 2>"$work/stderr") &
pid=$!
expect_way "failed start headless" 1 "tq: the game cannot start: rhf_open failed" no

((failures == 0)) || exit 1
echo "ways out: every way out ends as it should"
