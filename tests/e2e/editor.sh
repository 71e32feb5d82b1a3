#!/usr/bin/env bash
# The level editor headless, driven by scripts as the game is: a scene built from nothing
# (a cube's corner of three planes, two teleports, a start) saved, passing level-check and
# played with -warp exactly as the editor's own play-test shows it; the campaign opened and
# saved unchanged byte for byte; every change of a session undone giving back the file; a
# change rewriting only its scene; the mouse picking and dragging; and the ways a file can
# be bad.
set -u
source "$(dirname "$0")/lib.bash"
src=$(cd "$(dirname "$0")/../.." && pwd)
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"
cd "$work/game"

# edit NAME FILE SCRIPT-TEXT [OPTIONS...]: the editor on FILE with the script; sets status.
edit() {
  local name=$1 file=$2 text=$3
  shift 3
  printf '%s\n' "$text" >"$work/$name.script"
  "$tq" -headless -nosound -seed 1 -config "$work/$name.cfg" -script "$work/$name.script" \
    -edit "$file" "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

ctrl() { printf 'down LCtrl\nkey %s\nup LCtrl\n' "$*"; }

# --- a cube's corner from nothing --------------------------------------------------------
# The top (xz) first at 10 100 10, raised to y 96; then the left side (xy) at the top's
# corner, lowered back to y 96; then the right side (yz) beside it, moved along x to 14.
# Teleport A on the top leads to B on the left side and back; the start on the top.
build="wait 5
key 3
$(ctrl Up Up Up Up)
key 1
$(ctrl Down Down Down Down)
key 2
$(ctrl Right Right Right Right Down Down Down Down)
key Tab
key Right Down
key t
key o
type \"B\"
key Tab
key Right Right Down Down
key t
key o
type \"A\"
key Tab Tab
key Down Down Down
key s
key n
type \"CUBE CORNER\"
key Enter
shot $work/built.png
key F5
wait 80
shot $work/f5_brief.png
key Enter
wait 5
shot $work/f5_start.png
key Esc
wait 5
key F3 F3
shot $work/back.png
$(ctrl s)
$(ctrl q)"
edit build "$work/cube.txt" "$build"
expect_eq "building: the editor's status" 0 "$status"
expected='scene
name "CUBE CORNER"
music TQ_MOBIL
time 128
charges 2
growth 1
plane xz 10 96 10 4 4
teleport A 1 1 B 1
start 0 3 1
plane xy 10 96 10 4 4
teleport B 2 2 A 1
plane yz 14 96 10 4 4'
expect_eq "the saved cube" "$expected" "$(cat "$work/cube.txt" 2>/dev/null)"
"$tqtool" level-check "$work/cube.txt" >"$work/check.out" 2>&1
expect_eq "level-check's status on the saved cube" 0 $?
expect_eq "level-check's words on the saved cube" "$work/cube.txt: 1 scene(s), 0 error(s), 0 warning(s)" "$(cat "$work/check.out")"
# The scene as play starts it: the same picture from -warp and from the editor's F5; and
# -warp plays it (the worm crawls off its start).
printf 'wait 80\nkey Enter\nwait 5\nshot %s\nkey Right\nwait 30\nshot %s\nkey Esc\nwait 20\n%s\n' \
  "$work/warp_start.png" "$work/warp_play.png" "$(quit_script)" >"$work/warp.script"
"$tq" -headless -nosound -seed 1 -config "$work/warp.cfg" -file "$work/cube.txt" -warp 1 \
  -script "$work/warp.script" >"$work/warp.out" 2>"$work/warp.err"
expect_eq "the -warp run's status" 0 $?
[ -s "$work/warp_start.png" ] || fail "the -warp run took no picture of the start"
cmp -s "$work/warp_start.png" "$work/warp_play.png" && fail "the worm did not move in the -warp run"
cmp -s "$work/f5_start.png" "$work/warp_start.png" || fail "F5's start picture differs from -warp's"
cmp -s "$work/built.png" "$work/back.png" || fail "after the play-test the editor shows another picture"
[ ! -e "$work/build.cfg" ] || fail "the editor wrote the settings"

# --- the campaign: opened, walked through, saved: the same bytes --------------------------
cp "$src/assets/levels.txt" "$work/campaign.txt"
cp "$work/campaign.txt" "$work/campaign.orig"
edit campaign "$work/campaign.txt" "wait 5
key PgDn PgDn PgDn Tab Tab Right Down F1 Esc
$(ctrl s)
$(ctrl q)"
expect_eq "the campaign editor's status" 0 "$status"
cmp -s "$work/campaign.txt" "$work/campaign.orig" || fail "the campaign saved unchanged is not the same bytes"

# --- every change undone: the file as it was ------------------------------------------------
changes="wait 5
key PgDn
$(ctrl Right Right Up)
key Home End Home 3 2 t
key Tab
down LShift
key Right Down
up LShift
key n
type \"RENAMED\"
key Enter
key e
type \"99\"
key Enter
key m v
$(ctrl n)
key 1 1
$(ctrl d)
key PgDn PgDn
$(ctrl Del)
$(ctrl PgUp)"
undo=$(printf 'down LCtrl\nkey'; for _ in $(seq 40); do printf ' z'; done; printf '\nup LCtrl\n')
edit undo "$work/campaign.txt" "$changes
$undo
$(ctrl s)
$(ctrl q)"
expect_eq "the undo session's status" 0 "$status"
cmp -s "$work/campaign.txt" "$work/campaign.orig" || fail "undoing every change did not give the file back"

# --- one change: its scene rewritten, the rest of the file as it was ------------------------
edit change "$work/campaign.txt" "wait 5
key PgDn
$(ctrl Right)
$(ctrl s)
$(ctrl q)"
expect_eq "the change session's status" 0 "$status"
diff "$work/campaign.orig" "$work/campaign.txt" >"$work/change.diff"
# Scene 2 of the campaign ("THE WALL") is written tidily: only its plane line moves along x
# and its comment goes; the file's other lines and comments are all there.
changed=$(grep -c '^[<>]' "$work/change.diff")
[ "$changed" -le 4 ] || { fail "one change rewrote $changed lines"; cat "$work/change.diff" >&2; }
grep -q '^> plane xy 11 84 10 24 16$' "$work/change.diff" || { fail "the moved plane is not in the file"; cat "$work/change.diff" >&2; }
expect_eq "the scenes in the changed file" 26 "$(grep -c '^scene' "$work/campaign.txt")"

# --- the mouse: a click picks the cell, a drag moves the plane ------------------------------
printf 'scene\nname "FLOOR"\nplane xz 10 100 10 10 10\n' >"$work/floor.txt"
edit mouse "$work/floor.txt" "wait 5
click 328 240
key t
drag 328 240 344 248
$(ctrl s)
$(ctrl q)"
expect_eq "the mouse session's status" 0 "$status"
grep -q '^plane xz 12 100 10 10 10$' "$work/floor.txt" || { fail "the drag did not move the plane two steps along x"; cat "$work/floor.txt" >&2; }
grep -q '^teleport A 5 5 "" 1$' "$work/floor.txt" || { fail "the click did not pick cell 5,5"; cat "$work/floor.txt" >&2; }

# --- bad files --------------------------------------------------------------------------
# A folder: nothing to edit, said on standard error, status 1.
mkdir -p "$work/folder.txt"
edit folder "$work/folder.txt" "wait 5"
expect_eq "a folder's status" 1 "$status"
grep -q 'folder.txt' "$work/folder.err" || fail "a folder is not named in the message"
# A file with an error: the scenes before it can be edited, the rest is kept as it was.
printf 'scene\nname "ONE"\nplane xz 10 100 10 4 4\nscene\nname "TWO"\nbogus\nplane xz 10 100 10 4 4\n' >"$work/broken.txt"
cp "$work/broken.txt" "$work/broken.orig"
edit broken "$work/broken.txt" "wait 5
key e
type \"50\"
key Enter
$(ctrl s)
$(ctrl q)"
expect_eq "the broken file's status" 0 "$status"
expect_eq "the broken file after a change" 'scene
name "ONE"
music TQ_MOBIL
time 50
charges 2
growth 1
plane xz 10 100 10 4 4
scene
name "TWO"
bogus
plane xz 10 100 10 4 4' "$(cat "$work/broken.txt")"
# Options the editor cannot be given with.
for other in "-record $work/x.tqd" "-playdemo $work/x.tqd" "-warp 1" "-file x.txt"; do
  # shellcheck disable=SC2086
  "$tq" -headless -edit "$work/cube.txt" $other >/dev/null 2>"$work/opt.err"
  expect_eq "-edit with ${other%% *}: status" 2 $?
  grep -q "cannot be given together" "$work/opt.err" || fail "-edit with ${other%% *}: no message"
done

finish
