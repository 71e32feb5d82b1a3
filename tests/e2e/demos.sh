#!/usr/bin/env bash
# The demos of tests/demos, recorded by the robot player (scripts/record-demos.sh), replayed
# headless by the game alone: each must replay exactly (status 0) to the end line it was
# recorded with, and write no settings. Then what tests/demos/plays.txt says the demos
# play is checked from the replays themselves, and that together they take every scene of
# the campaign to its exit.
set -u
source "$(dirname "$0")/lib.bash"
demos=$(cd "$(dirname "$0")/../demos" && pwd)
campaign=$(cd "$(dirname "$0")/../.." && pwd)/assets/levels.txt

# The demos play the campaign of assets/levels.txt; a build given another one refuses them.
built=$(sed -n 's/^TQ_LEVELS:FILEPATH=//p' "$build/CMakeCache.txt")
if [ -n "$built" ] && [ "$(realpath "$built")" != "$(realpath "$campaign")" ]; then
  echo "skipped: this build's campaign is $built, not the demos' $campaign"
  exit 77
fi

runs=0
# replay DEMO [OPTION...]: the demo shown headless with settings of its own in a folder of
# its own; sets status, line (the end line) and err (standard error).
replay() {
  local demo=$1
  shift
  runs=$((runs + 1))
  local dir=$work/replay/$runs
  mkdir -p "$dir"
  status=0
  "$tq" -headless -playdemo "$demos/$demo" -config "$dir/tq.cfg" "$@" </dev/null >"$dir/out" \
    2>"$dir/err" || status=$?
  line=$(grep '^demo: ' "$dir/out" | tail -n 1)
  err=$(cat "$dir/err")
  if [ -e "$dir/tq.cfg" ]; then fail "$demo: the replay wrote the settings"; fi
}

report_replay() {
  echo "  status $status; the replay's standard error:" >&2
  sed 's/^/    /' <<<"$err" >&2
}

# The end line's field NAME (ticks, scene, score, lives, state).
field() { sed -n "s/.*[:,] $1 \([0-9a-f]*\).*/\1/p" <<<"$2"; }

# --- every demo replays to its recorded end --------------------------------------------
expected=$demos/expected.txt
[ -f "$expected" ] || {
  fail "no $expected: record the demos with scripts/record-demos.sh"
  finish
}
names=$(grep -v '^#' "$expected" | cut -d: -f1)
for demo in "$demos"/*.tqd; do
  grep -qxF "$(basename "$demo")" <<<"$names" ||
    fail "$(basename "$demo") has no end line in expected.txt"
done
declare -A replayed=()  # the end line each demo's replay printed
ticks=0
start=$(date +%s%N)
while IFS= read -r entry; do
  [[ -z "$entry" || "$entry" == \#* ]] && continue
  demo=${entry%%: *}
  want=${entry#*: }
  if [ ! -f "$demos/$demo" ]; then
    fail "$demo is in expected.txt but not in tests/demos"
    continue
  fi
  replay "$demo"
  [ "$status" -eq 0 ] && replayed[$demo]=$line
  if [ "$status" -ne 0 ] || [ "$line" != "$want" ]; then
    fail "$demo does not replay as recorded"
    echo "  recorded: $want" >&2
    echo "  replayed: $line" >&2
    report_replay
  fi
  ticks=$((ticks + $(field ticks "$want" | grep . || echo 0)))
done <"$expected"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "replayed $ticks ticks in $elapsed ms: $((ticks * 1000 / (elapsed > 0 ? elapsed : 1))) ticks a second"

# --- what each demo plays -----------------------------------------------------------------
# A demo's header (its format is laid out in src/app/demo_file.h): the scene it warps to
# and where its levels come from (1: the campaign).
u8() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
u16() { od -An -tu2 --endian=little -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 --endian=little -j "$2" -N4 "$1" | tr -d ' '; }
header() {
  local file=$demos/$1 at=16
  if [ "$(head -c 8 "$file" | od -An -c | tr -d ' ')" != 'TQDEMO032\n' ] ||
    [ "$(u16 "$file" 8)" != 1 ]; then
    echo "unknown"
    return
  fi
  at=$((at + 2 + $(u16 "$file" $at)))  # the game's name
  local warp
  warp=$(u32 "$file" $((at + 4)))        # after the seed
  at=$((at + 8))
  at=$((at + 2 + $(u16 "$file" $at)))  # the game's options
  at=$((at + 2 + $(u16 "$file" $at)))  # the settings
  echo "$warp $(u8 "$file" $at)"
}

# The pictures the claimed screens must show, each made by a short run of the game alone
# with a plain script: no robot, no demo. live NAME LEVELS: the script's lines from the
# standard input, then a picture into $work/ref/NAME.png, playing the level script LEVELS
# from its first scene. The brief takes a key, and each life's first key starts it.
mkdir -p "$work/ref"
live() {
  local name=$1 levels=$2
  { cat; echo "shot $work/ref/$name.png"; } >"$work/ref/$name.txt"
  mkdir -p "$work/ref/$name"
  "$tq" -headless -script "$work/ref/$name.txt" -seed 1 -warp 1 -file "$levels" \
    -config "$work/ref/$name/tq.cfg" </dev/null >/dev/null 2>"$work/ref/$name.err" ||
    fail "the $name picture's run: $(cat "$work/ref/$name.err")"
  [ -f "$work/ref/$name.png" ] || fail "the $name picture's run took no picture"
}
# The screen after the last scene: a row of cells whose end gate sends the worm back to
# its start, so it goes round without a key, cannot miss the charge or the exit, and the
# one scene finishes by itself (within two rounds of 133 ticks).
cat >"$work/ref/round.txt" <<'EOF2'
scene
name "ROUND"
time 200
charges 1
growth 1
plane xz 10 100 10 20 1
teleport A 19 0 B 0
teleport B 0 0 A 0
start 2 0 1
EOF2
printf 'wait 150\nkey Enter\nwait 50\nkey Enter\nwait 3000\n' | live finished "$work/ref/round.txt"
# The game-over screen: two cells, so every life ends at the rim with its first step,
# 14 ticks after its key; eleven lives, a key every 40 ticks.
cat >"$work/ref/short.txt" <<'EOF2'
scene
name "SHORT"
time 200
plane xz 10 100 10 2 1
start 0 0 1
EOF2
{
  printf 'wait 150\nkey Enter\n'
  for _ in $(seq 11); do printf 'wait 40\nkey Enter\n'; done
  printf 'wait 400\n'
} | live game-over "$work/ref/short.txt"
# The secret screen: the secret demo's own loop, never steered, at the fastest speed
# (four thousand steps of a tick each).
printf 'wait 150\nkey Enter\nwait 50\nkey Enter A A A A A A\nwait 5000\n' |
  live secret "$demos/secret_loop.txt"

# shows DEMO T PICTURE: the replay's screen at step T is the picture; sets shown.
shows() {
  printf 'wait %s\nshot %s\n' "$2" "$work/replay/$1.png" >"$work/replay/$1.shot.txt"
  replay "$1" -script "$work/replay/$1.shot.txt"
  shown=0
  if [ "$status" -ne 0 ]; then
    fail "$1: the replay with a picture at step $2 failed"
    report_replay
  elif ! cmp -s "$work/replay/$1.png" "$work/ref/$3.png"; then
    fail "$1: at step $2 the replay does not show the $3 screen of a run of the game alone"
  else
    shown=1
  fi
}

# A game moves to the next scene only through the exit of the one before: a demo that
# warps to scene A of the campaign and whose replay ends at scene B + 1 has taken scenes
# A to B to their exits. The last scene has no next: its demo must be at that scene and
# show the screen that only the last scene's exit leads to.
last_scene=$(grep -c '^scene' "$campaign")
declare -A finished=() shows_finished=()
ranges=()
plays=$demos/plays.txt
[ -f "$plays" ] || fail "no $plays: record the demos with scripts/record-demos.sh"
while IFS= read -r entry; do
  [[ -z "$entry" || "$entry" == \#* ]] && continue
  demo=${entry%%: *}
  read -r what a b c <<<"${entry#*: }"
  case "$what $a" in
    "scenes "*)
      read -r warp kind <<<"$(header "$demo")"
      if [ "$warp" != "$a" ] || [ "$kind" != 1 ]; then
        fail "$demo: claims the campaign from scene $a; its header: warp $warp, levels $kind"
      else
        ranges+=("$demo $a $b")
      fi
      ;;
    "finished at")
      shows "$demo" "$b" finished
      [ "$shown" = 1 ] && shows_finished[$demo]=1
      ;;
    "game over") shows "$demo" "$c" game-over ;;
    "secret at") shows "$demo" "$b" secret ;;
    *) fail "$demo: plays.txt says what this test cannot check: ${entry#*: }" ;;
  esac
done <"$plays"
for range in "${ranges[@]}"; do
  read -r demo a b <<<"$range"
  scene=$(field scene "${replayed[$demo]:-}")
  if [ "$b" -lt "$last_scene" ] && [ "$scene" != $((b + 1)) ]; then
    fail "$demo: claims scenes $a to $b, but ends at scene $scene"
  elif [ "$b" -eq "$last_scene" ] && { [ "$scene" != "$b" ] || [ -z "${shows_finished[$demo]:-}" ]; }; then
    fail "$demo: claims the last scene, but ends at scene $scene without the finished screen"
  else
    for ((s = a; s <= b; s++)); do finished[$s]=$demo; done
  fi
done
missing=""
for ((s = 1; s <= last_scene; s++)); do
  [ -n "${finished[$s]:-}" ] || missing="$missing $s"
done
if [ -n "$missing" ]; then
  fail "no demo takes these scenes of the campaign to their exits:$missing"
else
  echo "checked from the replays: the demos take all $last_scene scenes of the campaign to their exits"
fi
finish
