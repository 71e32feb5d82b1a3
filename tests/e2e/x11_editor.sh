#!/usr/bin/env bash
# The level editor in the real SDL window under Xvfb, driven by real X key and mouse events:
# a click picks a cell and T puts a teleport on it, Ctrl+S saves it, closing the window with
# a change unsaved asks first and N lets it go. Measures, on the screen itself, the time
# from a key press to the changed scene (the median of many) and from F5 to the first frame
# of play.
set -u
source "$(dirname "$0")/lib.bash"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null ||
  { echo "skipped: Xvfb, xdotool or xwd is not installed (scripts/setup.sh installs them)"; exit 77; }

if [ -z "${TQ_IN_XVFB:-}" ]; then
  TQ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"

# The window's picture as a checksum: what the screen shows, read back from the X server.
picture() { xwd -id "$wid" -silent 2>/dev/null | md5sum | cut -d' ' -f1; }
now_ms() { date +%s%3N; }
# Milliseconds from $2 (a now_ms taken before the key was sent) until the window's picture
# is no longer $1 (up to 5 s; 5000: never). The figure includes starting xdotool and one
# read-back of the window at most: an upper bound of the game's own time.
until_changed() {
  local t0=$2 t
  while :; do
    t=$(now_ms)
    [ "$(picture)" != "$1" ] && { echo $((t - t0)); return; }
    ((t - t0 > 5000)) && { echo 5000; return; }
  done
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# One floor in the middle of the screen: its cell 5,5 lies right of the screen's centre.
printf 'scene\nname "FLOOR"\nplane xz 10 100 10 10 10\n' >"$work/floor.txt"
(cd "$work/game" && exec "$tq" -window -scale 1 -nosound -config "$work/tq.cfg" -edit "$work/floor.txt" \
  >"$work/stdout" 2>"$work/stderr") &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
[ -n "$wid" ] || { fail "no window named TQ"; finish; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1

# The mouse over the window: the centre of cell 5,5 is 8 pixels right of the frame's
# centre (the window shows the frame at scale 1, from its top-left corner).
xdotool mousemove --window "$wid" 328 240 click 1
sleep 0.3
xdotool key t
sleep 0.3
xdotool key ctrl+s
for _ in $(seq 50); do grep -q '^teleport' "$work/floor.txt" && break; sleep 0.1; done
grep -q '^teleport A 5 5 "" 1$' "$work/floor.txt" ||
  { fail "a real click and T did not put teleport A on cell 5,5"; cat "$work/floor.txt" >&2; }

# Key to screen: Ctrl+Right moves the plane, so the side panel's X changes, and Ctrl+Left
# moves it back; each is timed from the key to the changed picture.
samples=()
for i in $(seq 16); do
  before=$(picture)
  [ "$(picture)" = "$before" ] || fail "the picture changes by itself"
  t0=$(now_ms)
  if ((i % 2)); then xdotool key ctrl+Right; else xdotool key ctrl+Left; fi
  samples+=("$(until_changed "$before" "$t0")")
  sleep 0.15
done
key_ms=$(printf '%s\n' "${samples[@]}" | median)
echo "key press to the changed scene on the screen: median $key_ms ms (${samples[*]})"
[ "$key_ms" -lt 5000 ] || fail "a key changed nothing on the screen"
if ! sanitized && [ "$key_ms" -gt 100 ]; then fail "the median key to the screen took over 100 ms"; fi

# F5 to the first frame of play (the fade to the brief starts at once).
before=$(picture)
t0=$(now_ms)
xdotool key F5
f5_ms=$(until_changed "$before" "$t0")
echo "F5 to the first frame of play: $f5_ms ms"
[ "$f5_ms" -lt 5000 ] || fail "F5 showed nothing"
if ! sanitized && [ "$f5_ms" -gt 200 ]; then fail "F5 took over 200 ms to show play"; fi
sleep 1.2
xdotool key Return   # the brief
sleep 0.5
xdotool key Escape   # the scene's start: back to the editor
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the editor ended after the play-test"

# A change unsaved, then a request to close (the session's SIGTERM, as the close button):
# the editor keeps a copy beside the file and asks; N lets the change go, and the copy.
xdotool key Home
sleep 0.3
kill -TERM "$pid"
sleep 0.8
kill -0 "$pid" 2>/dev/null || fail "a close with a change unsaved did not ask"
grep -q '^plane xz 10 100 11 10 10$' "$work/floor.txt.unsaved" 2>/dev/null ||
  fail "no copy of the unsaved work beside the file while the editor asks"
xdotool key n
wait_end
expect_eq "the editor's status after N" 0 "$status"
grep -q '^plane xz 10 100 10 10 10$' "$work/floor.txt" || fail "the change let go was written"
[ ! -e "$work/floor.txt.unsaved" ] || fail "the copy stayed after N"
[ ! -e "$work/tq.cfg" ] || fail "the editor wrote the settings"

# The window destroyed from outside with a change unsaved: nobody can be asked; the work
# is kept beside the file, never written over it, and the editor ends.
(cd "$work/game" && exec "$tq" -window -scale 1 -nosound -config "$work/tq.cfg" -edit "$work/floor.txt" \
  >"$work/stdout" 2>"$work/stderr") &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
if [ -n "$wid" ]; then
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1
  xdotool key End
  sleep 0.3
  xdotool windowclose "$wid"
  wait_end
  expect_eq "the editor's status with its window destroyed" 0 "$status"
  grep -q '^plane xz 10 100 9 10 10$' "$work/floor.txt.unsaved" 2>/dev/null ||
    fail "the unsaved work was not kept when the window was destroyed"
  grep -q 'floor.txt.unsaved' "$work/stderr" || fail "the kept copy was not told: $(cat "$work/stderr")"
  grep -q '^plane xz 10 100 10 10 10$' "$work/floor.txt" || fail "the file was written over"
else
  fail "no second window named TQ"
fi
finish
