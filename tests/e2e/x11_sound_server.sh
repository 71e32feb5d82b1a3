#!/usr/bin/env bash
# The game's sound through a real sound server: a PulseAudio daemon of this run's own with a
# null sink (no sound card needed), the game in a real window under Xvfb driven by real X
# key events, and the sink's monitor recorded with parec. For every -audio-buffer size the
# intro and the menu play for ten seconds without a stale block, the device playing as many
# blocks as the time holds; then the daemon is stopped and started again under a running
# game, which goes on without sound and takes the new server when it is there.
set -u
source "$(dirname "$0")/lib.bash"
require_tools Xvfb xdotool pulseaudio parec pactl sox

source "$(dirname "$0")/pulse.bash"
export SDL_AUDIODRIVER=pulseaudio
run_cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  pulse_cleanup
}

# The figures of the game's -audio-stats line: sets mixed, played, stale, reopened.
read_stats() {
  local line
  line=$(grep '^audio: ' "$work/stderr")
  if [[ $line =~ ^audio:\ mixed\ ([0-9]+),\ played\ ([0-9]+),\ stale\ ([0-9]+),\ reopened\ ([0-9]+)$ ]]; then
    mixed=${BASH_REMATCH[1]} played=${BASH_REMATCH[2]} stale=${BASH_REMATCH[3]} reopened=${BASH_REMATCH[4]}
  else
    fail "no -audio-stats line: $(cat "$work/stderr")"
    mixed=0 played=0 stale=-1 reopened=-1
  fi
}

start_game() {
  started=$(date +%s%N)
  (cd "$work/game" && exec "$tq" -config tq.cfg -audio-stats "$@" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
  [ -n "$wid" ] || fail "no window named TQ"
}
end_game() {
  kill -TERM "$pid"
  wait_end
  ended=$(date +%s%N)
  pid=
}

# Ten seconds of the logo, the story with its theme, and the menu, with -audio-buffer
# BUFFER; WHAT names the run.
ten_seconds() {
  local buffer=$1 what=$2
  start_recording "$work/sink.raw"
  start_game -audio-buffer "$buffer"
  sleep 3
  xdotool key Return  # the logo gives way to the story and its theme
  sleep 3
  xdotool key Return
  sleep 4
  end_game
  stop_recording
  expect_eq "$what: status" 0 "$status"
  read_stats
  # The device plays in real time from its start, a moment after the game's, to its end.
  expected=$(((ended - started) * 441 / 10240000000))
  echo "$what: mixed $mixed, played $played of $expected blocks in $(((ended - started) / 1000000)) ms, stale $stale, reopened $reopened"
  expect_eq "$what: stale blocks" 0 "$stale"
  expect_eq "$what: reopened" 0 "$reopened"
  # Within 5%; within 10% for 64 samples at the server's own short period. That device
  # asks every 1.5 ms, and when the machine's scheduler is late for it the server fills the
  # gap with its own silence and the device takes that much less from the game. Where this
  # run once gave 97%, machines of this kind now give 92-93%, with older builds of the game
  # alike: the server's doing, not the game's. The same 64 samples at a 100 ms period, run
  # below, keep 5%; stale blocks (the game late for the device) are none in every run.
  local tolerance=5
  [[ $buffer == 64 && -z ${PULSE_LATENCY_MSEC:-} ]] && tolerance=10
  if ((played * 100 < expected * (100 - tolerance) || played * 100 > expected * (100 + tolerance))); then
    fail "$what: played $played blocks, not within $tolerance% of $expected"
  fi
  level=$(loudness "$work/sink.raw")
  echo "  the sink's monitor: $(($(stat -c %s "$work/sink.raw") / 88200)) s recorded, RMS $level"
  louder_than "$level" 0.01 || fail "$what: the game's sound did not reach the sink (RMS $level)"
}

start_x
start_pulse || { echo "skipped: the PulseAudio daemon does not start here: $(tail -n 3 "$pulse/log")"; exit 77; }
make_game_dir "$work/game"

for buffer in 64 128 256 512 1024; do
  ten_seconds "$buffer" "-audio-buffer $buffer"
done
# A server that takes a tenth of a second at a time (as large periods do): the device asks
# for four blocks and more back to back.
for buffer in 64 1024; do
  PULSE_LATENCY_MSEC=100 ten_seconds "$buffer" "-audio-buffer $buffer, 100 ms server period"
done

# The server stopped under the running game and started again: the game goes on without
# sound (F12 still takes its picture) and plays through the new server, reopened once.
start_recording "$work/before.raw"
start_game
sleep 2
xdotool key Return
sleep 2
stop_recording
stop_pulse
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the game ended with the sound server"
xdotool key F12
sleep 1
[ -e "$work/game/tq0000.png" ] || fail "the game stopped while the server was away (no F12 picture)"
start_pulse || fail "the PulseAudio daemon does not start again"
start_recording "$work/after.raw"
sleep 4
stop_recording
end_game
expect_eq "server restarted: status" 0 "$status"
read_stats
echo "server restarted: mixed $mixed, played $played, stale $stale, reopened $reopened"
expect_eq "server restarted: reopened" 1 "$reopened"
grep -q '^tq: the audio device went away' "$work/stderr" || fail "the device's loss was not told"
grep -q '^tq: the audio device is back' "$work/stderr" || fail "the device's return was not told"
level=$(loudness "$work/after.raw" 1)
louder_than "$level" 0.01 || fail "no sound through the new server (RMS $level)"

((failures == 0)) || exit 1
echo "sound server: every buffer size plays cleanly, and the game outlives its server"
