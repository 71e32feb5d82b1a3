#!/usr/bin/env bash
# Demos in the real window: a run played with real X key events and recorded replays
# headless to the same end line, also one ended by closing the window; a headless recording shown in the window ends as it was
# recorded, whatever keys the viewer presses, with F12 still taking pictures; closing the
# window stops a show. Prints the end lines and the shows' speeds.
set -u
source "$(dirname "$0")/lib.bash"
require_tools Xvfb xdotool
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"
cd "$work/game"
start_x

end_line() { grep -a '^demo: ' "$1" | tail -n 1; }
# Starts the game in the window with OPTIONS; waits for its window.
start_game() {
  ("$tq" "$@" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
  [ -n "$wid" ] || fail "no window named TQ"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.25
  done
}
# Waits up to LIMIT seconds for the game to end; sets status.
wait_for_end() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  wait_end
}

# --- played in the window, replayed headless ----------------------------------------
mkdir -p "$work/cfg"
# From the logo, through the story and the menu (waits for a key that sleep through many
# steps at once), into the second scene.
start_game -config "$work/cfg/tq.cfg" -record "$work/real.tqd" -seed 9
for _ in 1 2 3 4; do
  sleep 1.2
  keys Return
done
sleep 0.6
keys Down
sleep 0.4
keys Up Return
sleep 1
keys Return
sleep 0.5
keys Right
sleep 1
keys Up
sleep 0.7
keys Left Down
sleep 1.2
keys Right
sleep 0.8
keys Escape
sleep 1
quit_xkeys
wait_for_end 20
expect_eq "the played run's status" 0 "$status"
real_line=$(end_line "$work/stdout")
[ -n "$real_line" ] || fail "the played run printed no end line: $(cat "$work/stderr")"
[ -s "$work/real.tqd" ] || fail "the played run wrote no demo"
case "$real_line" in *", scene 1, "*) ;; *) fail "the played run did not play scene 1: $real_line" ;; esac
mkdir -p "$work/show"
t0=$(date +%s%N)
"$tq" -headless -playdemo "$work/real.tqd" -config "$work/show/tq.cfg" >"$work/replay.out" 2>"$work/replay.err"
replay_status=$?
t1=$(date +%s%N)
replay_line=$(end_line "$work/replay.out")
expect_eq "the played run replayed headless: status" 0 "$replay_status"
expect_eq "the played run replayed headless: end line" "$real_line" "$replay_line"
[ "$replay_status" = 0 ] || cat "$work/replay.err" >&2
echo "played in the window: $real_line"
echo "replayed headless:    $replay_line"
ticks=${real_line#demo: ticks }
ticks=${ticks%%,*}
echo "headless replay: $ticks ticks in $(((t1 - t0) / 1000000)) ms"

# --- played in the window until it is closed from outside: the recording is kept --------
start_game -config "$work/cfg/c.cfg" -record "$work/closed.tqd" -warp 1 -seed 4
sleep 1.5
keys Return
sleep 0.4
keys Right
sleep 1
keys Up
sleep 0.8
xdotool windowclose "$wid" 2>/dev/null
wait_for_end 10
expect_eq "closed during play: status" 0 "$status"
closed_line=$(end_line "$work/stdout")
[ -s "$work/closed.tqd" ] || fail "closed during play: no demo written"
"$tq" -headless -playdemo "$work/closed.tqd" -config "$work/show/tq.cfg" >"$work/replay.out" 2>&1
expect_eq "closed during play, replayed headless: status" 0 "$?"
expect_eq "closed during play, replayed headless: end line" "$closed_line" "$(end_line "$work/replay.out")"

# --- recorded headless, shown in the window -----------------------------------------
printf 'wait 40\nkey Enter\nwait 30\nkey Right\nwait 100\nkey Up\nwait 80\nkey Left\nwait 120\nkey Esc\nwait 80\n%s\nwait 300\n' \
  "$(quit_script)" >"$work/play.txt"
"$tq" -headless -script "$work/play.txt" -config "$work/cfg/h.cfg" -record "$work/headless.tqd" \
  -warp 3 >"$work/h.out" 2>&1
headless_line=$(end_line "$work/h.out")
start_game -playdemo "$work/headless.tqd" -config "$work/show/tq.cfg"
t0=$(date +%s%N)
sleep 1.5
# The viewer's keys are nobody's: the show goes on as recorded. F12 still takes a picture.
keys Escape Down Down Return space Left F12
wait_for_end 30
t1=$(date +%s%N)
expect_eq "the headless recording shown in the window: status" 0 "$status"
expect_eq "the headless recording shown in the window: end line" "$headless_line" "$(end_line "$work/stdout")"
[ "$status" = 0 ] || cat "$work/stderr" >&2
echo "recorded headless:  $headless_line"
echo "shown in the window: $(end_line "$work/stdout")"
# With -config the pictures go beside the settings.
ls "$work/show"/tq0*.png >/dev/null 2>&1 || fail "F12 took no picture during the show"
[ ! -e "$work/show/tq.cfg" ] || fail "the show in the window wrote the settings"
ticks=${headless_line#demo: ticks }
ticks=${ticks%%,*}
echo "shown in the window: $ticks ticks in $(((t1 - t0) / 1000000)) ms (real speed: $((ticks * 10)) ms)"

# --- closing the window stops a show --------------------------------------------------
start_game -playdemo "$work/headless.tqd" -config "$work/show/tq.cfg"
sleep 2
xdotool windowclose "$wid" 2>/dev/null || kill -TERM "$pid"
wait_for_end 10
expect_eq "a show closed: status" 0 "$status"
grep -q "the show was stopped at tick" "$work/stderr" || fail "a show closed: $(cat "$work/stderr")"
finish
