#!/usr/bin/env bash
# Demos headless: runs recorded by every way a run ends replay to the same end line, from
# the menu and with -warp, with the built-in campaign and with a level script that is gone
# by the time of the show; a show never writes the settings; every kind of bad demo is
# refused with one line and status 2, writing nothing; a recording that cannot be written
# is told at the start and at the end, leaving no file; a replay that leaves its recording
# names the tick. Prints the demos' sizes per minute of play and the replay speed.
set -u
source "$(dirname "$0")/lib.bash"
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"
cd "$work/game"

end_line() { grep -a '^demo: ' "$1" | tail -n 1; }

# record NAME SCRIPT-TEXT OPTIONS...: records $work/NAME.tqd; sets rec_line and rec_status.
record() {
  local name=$1 text=$2
  shift 2
  printf '%s\n' "$text" >"$work/$name.txt"
  mkdir -p "$work/cfg-$name"
  "$tq" -headless -script "$work/$name.txt" -config "$work/cfg-$name/tq.cfg" \
    -record "$work/$name.tqd" "$@" >"$work/$name.out" 2>"$work/$name.err"
  rec_status=$?
  rec_line=$(end_line "$work/$name.out")
  [ -s "$work/$name.tqd" ] || fail "$name: no demo written"
  [ -n "$rec_line" ] || fail "$name: the recording printed no end line"
}
# replay NAME: shows $work/NAME.tqd headless; sets play_line and play_status.
replay() {
  mkdir -p "$work/show-$1"
  "$tq" -headless -playdemo "$work/$1.tqd" -config "$work/show-$1/tq.cfg" \
    >"$work/$1.play.out" 2>"$work/$1.play.err"
  play_status=$?
  play_line=$(end_line "$work/$1.play.out")
  [ ! -e "$work/show-$1/tq.cfg" ] || fail "$1: the show wrote the settings"
}
# same NAME: the show of NAME ends as its recording did.
same() {
  replay "$1"
  expect_eq "$1: the show's end line" "$rec_line" "$play_line"
  expect_eq "$1: the show's status" "$rec_status" "$play_status"
  if [ "$play_status" != "$rec_status" ]; then cat "$work/$1.play.err" >&2; fi
}

play='wait 40
key Enter
wait 30
key Right
wait 120
key Up
wait 90
key Left
wait 70
key Down
wait 150'

# From the logo through the menu into a game and out by QUIT.
record menu "wait 60
key Enter
wait 60
key Enter
wait 60
key Enter
wait 80
key Enter
$play
key Esc
wait 100
$(quit_script)
wait 300" -seed 11
expect_eq "menu: the recording's status" 0 "$rec_status"
[ -s "$work/cfg-menu/tq.cfg" ] || fail "menu: the recorded run did not save its settings as usual"
same menu
# The end line names the game played: scene 1, ten lives less what was lost.
case "$rec_line" in "demo: ticks "*", scene 1, score "*", lives "*", state "*) ;;
*) fail "menu: the end line is '$rec_line'" ;; esac

# -warp, the seed from the clock, the window closed during play.
record warp "$play
close" -warp 4
expect_eq "warp: the recording's status" 0 "$rec_status"
case "$rec_line" in *", scene 4, "*) ;; *) fail "warp: the end line is '$rec_line'" ;; esac
same warp

# A level script of the player's own, gone (and another in its place) by the time of the show.
printf 'scene\nname "MINE"\ntime 60\ncharges 2\ngrowth 1\nplane xz 0 100 0 12 12\nstart 1 5 1\n' \
  >"$work/game/mine.txt"
record file "$play
key Esc
wait 50
$(quit_script)
wait 300" -file mine.txt -warp 1 -seed 5
printf 'scene\nname "OTHER"\nplane xz 0 100 0 3 3\n' >"$work/game/mine.txt"
same file
rm -f "$work/game/mine.txt"
same file

# A failed start: the fatal prompt, a key, status 1; the demo is written all the same.
record fatal "wait 30
key Enter" -warp 40
expect_eq "fatal: the recording's status" 1 "$rec_status"
same fatal

# --- bad demos: one line naming what is wrong, status 2, nothing written --------------
# reseal FILE: the length and the checksum made true again after an edit.
reseal() {
  perl -MCompress::Zlib -0777 -i -pe '
    substr($_, 12, 4) = pack("V", length($_));
    substr($_, -4) = pack("V", crc32(substr($_, 0, -4)));' "$1"
}
good=$work/menu.tqd
size=$(stat -c %s "$good")
head -c $((size / 2)) "$good" >"$work/cut.tqd"
cp "$good" "$work/flip.tqd"
printf '\x55' | dd of="$work/flip.tqd" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
cp "$good" "$work/format.tqd"
printf '\x07' | dd of="$work/format.tqd" bs=1 seek=8 conv=notrunc 2>/dev/null
# The game's name and version: another version of the game.
perl -0777 -pe 's/V1\.10/V1.11/' "$good" >"$work/version.tqd"
reseal "$work/version.tqd"
# The campaign's digest, 8 bytes after the level kind: another campaign.
perl -0777 -pe '
  my $at = 16 + 2 + unpack("v", substr($_, 16, 2)) + 8;
  $at += 2 + unpack("v", substr($_, $at, 2));
  $at += 2 + unpack("v", substr($_, $at, 2)) + 1;
  substr($_, $at, 1) = chr(ord(substr($_, $at, 1)) ^ 1);' "$good" >"$work/campaign.tqd"
reseal "$work/campaign.tqd"
printf 'scene\n' >"$work/text.tqd"

bad() {
  local what=$1 file=$2 want=$3
  rm -rf "$work/badcfg"
  mkdir -p "$work/badcfg"
  "$tq" -headless -playdemo "$file" -config "$work/badcfg/tq.cfg" >"$work/bad.out" 2>"$work/bad.err"
  local status=$?
  expect_eq "$what: status" 2 "$status"
  expect_eq "$what: lines on stderr" 1 "$(wc -l <"$work/bad.err")"
  grep -q -- "$want" "$work/bad.err" || fail "$what: the message '$(cat "$work/bad.err")' does not say '$want'"
  if grep -aq '^demo: ' "$work/bad.out"; then fail "$what: an end line"; fi
  [ -z "$(ls -A "$work/badcfg")" ] || fail "$what: something was written"
}
bad "missing" "$work/nothing.tqd" "cannot be read"
bad "truncated" "$work/cut.tqd" "truncated: $((size / 2)) of its $size bytes"
bad "corrupt" "$work/flip.tqd" "corrupt: its checksum"
bad "another format" "$work/format.tqd" "made by another version of the game (demo format 7"
bad "another version" "$work/version.tqd" "recorded by TORQUAN WORM DIMENSION V1.11; this is TORQUAN WORM DIMENSION V1.10"
bad "another campaign" "$work/campaign.tqd" "recorded with another campaign"
bad "not a demo" "$work/text.tqd" "not a demo"
"$tq" -headless -playdemo "$good" -seed 3 >/dev/null 2>"$work/bad.err"
expect_eq "-playdemo with -seed: status" 2 "$?"
grep -q -- "-seed cannot be given with it" "$work/bad.err" || fail "-playdemo with -seed: $(cat "$work/bad.err")"

# --- a replay that leaves its recording names the tick --------------------------------
# The fifth checkpoint (tick 50) of the menu run changed: the show says where. The
# checkpoints end 24 bytes before the checksum; their count stands before them.
perl -0777 -pe '
  my $end = length($_) - 4 - 24;
  for (my $n = 0; $n < 1000000; $n++) {
    my $at = $end - 4 * $n - 4;
    if (unpack("V", substr($_, $at, 4)) == $n) { substr($_, $at + 4 + 4 * 4, 1) ^= "\x01"; last }
  }' "$good" >"$work/left.tqd"
reseal "$work/left.tqd"
"$tq" -headless -playdemo "$work/left.tqd" -config "$work/badcfg/tq.cfg" >"$work/left.out" 2>"$work/left.err"
expect_eq "a changed checkpoint: status" 4 "$?"
grep -q "leaves the recording at tick 50" "$work/left.err" || fail "a changed checkpoint: $(cat "$work/left.err")"

# --- a recording that cannot be written --------------------------------------------
printf 'a file, not a folder\n' >"$work/afile"
printf 'wait 50\n' >"$work/short.txt"
"$tq" -headless -script "$work/short.txt" -config "$work/badcfg/tq.cfg" -record "$work/afile/run.tqd" \
  >"$work/unwritable.out" 2>"$work/unwritable.err"
expect_eq "unwritable: status" 1 "$?"
grep -q "the demo cannot be written to $work/afile/run.tqd: Not a directory; the game plays" \
  "$work/unwritable.err" || fail "unwritable: not told at the start: $(cat "$work/unwritable.err")"
grep -q "the demo could not be written to $work/afile/run.tqd: Not a directory" \
  "$work/unwritable.err" || fail "unwritable: not told at the end: $(cat "$work/unwritable.err")"
grep -aq '^demo: ticks ' "$work/unwritable.out" || fail "unwritable: the game did not play to its end line"
[ ! -e "$work/afile/run.tqd" ] && [ ! -e "$work/afile/run.tqd.tmp" ] || fail "unwritable: a file was left"

# --- figures ----------------------------------------------------------------------
for name in menu warp file; do
  bytes=$(stat -c %s "$work/$name.tqd")
  ticks=$(end_line "$work/$name.out" | sed 's/demo: ticks \([0-9]*\),.*/\1/')
  echo "$name: $bytes bytes for $ticks ticks: $((bytes * 6000 / ticks)) bytes a minute"
done
finish
