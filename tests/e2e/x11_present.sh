#!/usr/bin/env bash
# What the real window shows, read back from the X server (xwd), pixel for pixel: at
# scales 1, 2 and 3 the logo equals the headless screenshot of it, enlarged by whole pixels;
# after the menu's cursor moved (only changed rectangles presented) the window equals the
# game's own F12 picture of that moment. Then the processor use of the logo, the menu and
# play at each scale, printed.
set -u
source "$(dirname "$0")/lib.bash"
require_tools Xvfb xdotool xwd perl pngtopnm pamenlarge
export SDL_AUDIODRIVER=dummy
make_game_dir "$work/game"
printf 'wait 5\nshot logo.png\n' >"$work/logo.txt"
(cd "$work/game" && "$tq" -headless -script "$work/logo.txt" >/dev/null 2>&1)

start_game() {
  rm -f "$work/game/tq.cfg" "$work/game"/tq0*.png
  (cd "$work/game" && exec "$tq" -config tq.cfg "$@" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
  [ -n "$wid" ] || fail "no window named TQ"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 2
}
end_game() {
  kill -TERM "$pid"
  wait_end
}
# The window's picture as bare RGB bytes, row by row, read from xwd's dump of it (32 bits a
# pixel, either byte order). xwdtopnm takes this server's visual for a colour-mapped one.
window_rgb() {
  xwd -silent -id "$wid" | perl -0777 -ne '
    my $e = unpack("N", substr($_, 4, 4)) == 7 ? "N" : "V";
    my @h = unpack("$e*", substr($_, 0, 80));
    my ($w, $rows, $order, $bpp, $bpl, $ncolors) = @h[4, 5, 7, 11, 12, 19];
    die "xwd: $bpp bits a pixel\n" if $bpp != 32;
    my $data = substr($_, $h[0] + 12 * $ncolors);
    for my $y (0 .. $rows - 1) {
      my $row = substr($data, $y * $bpl, 4 * $w);
      if ($order == 1) { $row =~ s/.(...)/$1/gs } else { $row =~ s/(.)(.)(.)./$3$2$1/gs }
      print $row;
    }'
}
# expect_window WHAT PNG SCALE: the window shows PNG enlarged SCALE times.
expect_window() {
  local bytes=$((640 * 480 * $3 * $3 * 3))
  window_rgb >"$work/window.rgb"
  pngtopnm "$2" | pamenlarge "$3" | tail -c "$bytes" >"$work/want.rgb"
  if ! cmp -s "$work/window.rgb" "$work/want.rgb"; then
    fail "$1: the window does not show the picture (scale $3)"
  fi
}

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'; }
# The game's processor use over SECONDS, in hundredths of a percent of a core.
use() {
  local c0 c1
  c0=$(cpu_ns "$pid")
  sleep "$1"
  c1=$(cpu_ns "$pid")
  echo $(((c1 - c0) / ($1 * 100000)))
}
percent() { printf '%d.%02d%%' $(($1 / 100)) $(($1 % 100)); }

start_x 2560x1600x24  # room for the window at scale 3
for scale in 1 2 3; do
  start_game -scale "$scale"
  expect_window "the logo" "$work/game/logo.png" "$scale"
  logo=$(use 4)
  xdotool key shift
  sleep 3
  xdotool key space
  sleep 3
  menu=$(use 4)
  end_game
  start_game -scale "$scale" -warp 1
  xdotool key Return  # the scene's brief gives way to the scene
  sleep 1
  xdotool key Right  # the worm sets off
  play=$(use 4)
  end_game
  echo "scale $scale: processor use at the logo $(percent "$logo"), the menu $(percent "$menu"), play $(percent "$play")"
  if ! sanitized && ((scale == 1 && (menu > 1500 || play > 1500))); then
    fail "scale 1: the menu or play used more than 15% of a core"
  fi
done

# Changed rectangles only: the menu (silent, so its scope lies still) after the cursor moved
# twice shows exactly the game's picture of it.
start_game -scale 2 -nosound
xdotool key shift
sleep 3
xdotool key space
sleep 3
xdotool key Down
sleep 0.5
xdotool key Down
sleep 1
xdotool key F12
for _ in $(seq 50); do [ -s "$work/game/tq0000.png" ] && break; sleep 0.1; done
if [ -s "$work/game/tq0000.png" ]; then
  expect_window "the menu after the cursor moved" "$work/game/tq0000.png" 2
else
  fail "F12 wrote no picture of the menu"
fi
end_game

((failures == 0)) || exit 1
echo "present: the window shows the picture exactly at every scale"
