#!/usr/bin/env bash
# Records every demo of tests/demos/ afresh with the robot player (tqrobot), checks that
# each replays to the end it was recorded with, and writes what the replays must show:
#   tests/demos/expected.txt  NAME.tqd: the end line its replay prints
#   tests/demos/plays.txt     NAME.tqd: what it plays, as the robot saw it (checked again
#                             from the replays by tests/e2e/demos.sh)
# Run it when play changes on purpose (the old demos then leave their recordings), look
# at what it prints, and commit the demos with the change.
#   bash scripts/record-demos.sh [BUILD_DIR]     (default build; builds tq and tqrobot)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
demos=$root/tests/demos
nice -n 10 cmake --build "$build" --target tq tqrobot tqdata -j8 >/dev/null
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/expected.txt"
: >"$work/plays.txt"
: >"$work/robot.txt"

die() {
  echo "record-demos: $*" >&2
  exit 1
}

# record NAME SEED TQ_AND_ROBOT_OPTIONS...: one headless run of the robot, recorded into
# NAME.tqd with its own settings file (the player's tq.cfg is never touched): the defaults,
# or with control=relative before the call, the relative control type (the demo carries
# the settings it was played with). A robot that has not reached its aim after half an
# hour of play gives up.
record() {
  local name=$1 seed=$2
  shift 2
  local dir=$work/$name
  mkdir -p "$dir/config" "$dir/replay"
  cp "$demos/secret_loop.txt" "$dir/"
  if [ "${control:-}" = relative ]; then
    # The defaults as the game writes them, then the control type (a u32 at byte 400) 0.
    printf 'close\n' >"$dir/close.txt"
    "$build/tq" -headless -script "$dir/close.txt" -config "$dir/config/tq.cfg" >/dev/null
    [ "$(stat -c %s "$dir/config/tq.cfg" 2>/dev/null)" = 421 ] || die "$name: no settings written"
    printf '\0\0\0\0' | dd of="$dir/config/tq.cfg" bs=1 seek=400 conv=notrunc status=none
  fi
  local status=0
  (cd "$dir" && nice -n 10 "$build/tqrobot" -headless -record "$work/$name.tqd" -seed "$seed" \
    -config "$dir/config/tq.cfg" -robot-give-up 180000 "$@" >"$dir/out" 2>"$dir/err") || status=$?
  sed "s/^/  $name: /" "$dir/err" >>"$work/robot.txt"
  [ "$status" -eq 0 ] || die "$name: the recording ended with status $status: $(cat "$dir/err")"
  grep -q '^robot: done' "$dir/err" || die "$name: the robot did not reach its aim: $(tail -n 1 "$dir/err")"
  local line
  line=$(grep '^demo: ' "$dir/out" | tail -n 1) || die "$name: no end line"
  # The demo must replay without the robot to the very same end.
  status=0
  "$build/tq" -headless -playdemo "$work/$name.tqd" -config "$dir/replay/tq.cfg" \
    >"$dir/replay.out" 2>"$dir/replay.err" || status=$?
  [ "$status" -eq 0 ] || die "$name: the replay ended with status $status: $(cat "$dir/replay.err")"
  [ "$(grep '^demo: ' "$dir/replay.out" | tail -n 1)" = "$line" ] ||
    die "$name: the replay ends otherwise: $(grep '^demo: ' "$dir/replay.out")"
  echo "$name.tqd: $line" >>"$work/expected.txt"
  # What it plays, from the robot's report: the scenes it took to their exits (one run,
  # so they follow each other), and the screens it saw, each at the step it looked (a
  # headless script's picture at that step shows what the robot saw). The robot closes
  # the run at the step it finds the screen at the end waiting for a key.
  local scenes first last closed_at secret
  scenes=$(sed -n 's/^robot: scene \([0-9]*\) .* finished at .*/\1/p' "$dir/err")
  if [ -n "$scenes" ]; then
    first=$(head -n 1 <<<"$scenes")
    last=$(tail -n 1 <<<"$scenes")
    [ "$(wc -l <<<"$scenes")" -eq $((last - first + 1)) ] || die "$name: scenes out of order"
    echo "$name.tqd: scenes $first $last" >>"$work/plays.txt"
  fi
  closed_at=$(sed -n 's/^robot: done at \([0-9]*\):.*/\1/p' "$dir/err")
  if grep -q '^robot: the game is finished$' "$dir/err"; then
    echo "$name.tqd: finished at $closed_at" >>"$work/plays.txt"
  fi
  if grep -q '^robot: game over$' "$dir/err"; then
    echo "$name.tqd: game over at $closed_at" >>"$work/plays.txt"
  fi
  secret=$(sed -n 's/^robot: the secret of teleports at \([0-9]*\)$/\1/p' "$dir/err")
  if [ -n "$secret" ]; then echo "$name.tqd: secret at $secret" >>"$work/plays.txt"; fi
  printf '%-14s %6d bytes  %s\n' "$name.tqd" "$(stat -c %s "$work/$name.tqd")" "$line"
}

# The campaign, a chapter a demo, each from its first scene to the brief of the next
# chapter (the last to the screen after the last scene): at the game's own speed, but the
# second chapter steered with the relative control type and the fourth played faster.
record chapter1 101 -warp 1 -robot-scenes 5
control=relative record chapter2 202 -warp 6 -robot-scenes 5
record chapter3 303 -warp 11 -robot-scenes 5
record chapter4 404 -warp 16 -robot-scenes 5 -robot-delay 4
record chapter5 505 -warp 21
# Every life started and none steered: the worm runs into the rim until the game is over.
record gameover 606 -warp 3 -robot-crash
# A loop of two gates: four thousand steps without a turn at the fastest speed show the
# secret of teleports; play goes on until the fifteen seconds it gives run out.
record secret 707 -file secret_loop.txt -warp 1 -robot-straight

rm -f "$demos"/*.tqd
cp "$work"/*.tqd "$demos/"
{
  echo "# The end line each demo's replay prints (scripts/record-demos.sh writes this file)."
  cat "$work/expected.txt"
} >"$demos/expected.txt"
{
  echo "# What each demo plays, as the robot saw it when it was recorded (scripts/record-demos.sh"
  echo "# writes this file); tests/e2e/demos.sh checks every line again from the replays:"
  echo "#   scenes A B      the campaign from scene A, every scene up to B taken to its exit"
  echo "#   finished at T   the screen after the last scene is up at step T"
  echo "#   game over at T  the game-over screen is up at step T"
  echo "#   secret at T     the secret of teleports is on the screen at step T"
  cat "$work/plays.txt"
} >"$demos/plays.txt"
echo "== what the robot did"
cat "$work/robot.txt"
written=("$demos"/*.tqd)
echo "== written: ${#written[@]} demos, $(du -cb "${written[@]}" | tail -n 1 | cut -f 1) bytes"
