#!/usr/bin/env bash
# Where the game's files live, asked of the real binary: --paths; the archive found from
# another working folder; the settings in the per-user folder; and the save on every way
# out (QUIT, the window's close, SIGTERM, SIGHUP), its failures told and the old file kept.
set -u
source "$(dirname "$0")/lib.bash"

lone=$(lone_tq)      # the game without an archive beside it
real=$(cd "$work" && pwd -P)  # the working folder as the game sees it, links resolved
mkdir -p "$work/elsewhere"

# A script to the main menu (logo, story), then what follows.
to_menu=$'wait 100\nkey Enter\nwait 300\nkey Enter\nwait 200\n'
# SOUND SETUP, the master volume lowered from 8 to 6.
volume_down=$'key Down Enter\nwait 100\nkey Left Left\nwait 10\n'
# The byte of the master volume in a settings file.
master_volume() { od -An -tu1 -j418 -N1 "$1" 2>/dev/null | tr -d ' '; }

# --- --paths ---------------------------------------------------------------------------

# Found nowhere: every place, in order, on the one line; status 0. No window is opened:
# there is no display to open one on.
out=$(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none \
  XDG_DATA_DIRS="$work/dirs1:relative:$work/dirs2/" "$lone" --paths; echo "status $?")
expect_eq "--paths, archive nowhere" "archive: not found; tried: $real/elsewhere/tq.rhf; \
$real/lone/tq.rhf; $real/share/games/tq/tq.rhf; $real/share/tq/tq.rhf; \
$XDG_DATA_HOME/tq/tq.rhf; $work/dirs1/tq/tq.rhf; $work/dirs2/tq/tq.rhf
settings: $xdg_cfg
screenshots: $xdg_shots
status 0" "$out"

# The archive in the per-user data folder.
mkdir -p "$XDG_DATA_HOME/tq"
cp "$build/tq.rhf" "$XDG_DATA_HOME/tq/"
out=$(cd "$work/elsewhere" && "$lone" --paths | head -n 1)
expect_eq "--paths, archive in XDG_DATA_HOME" "archive: $XDG_DATA_HOME/tq/tq.rhf" "$out"

# -data names the one folder looked in, made absolute.
out=$(cd "$work/elsewhere" && "$tq" -data nodata --paths | head -n 1)
expect_eq "--paths, -data without tq.rhf" "archive: not found; tried: $real/elsewhere/nodata/tq.rhf" \
  "$out"

# Portable use: a tq.cfg in the working folder keeps the settings and the screenshots there;
# -config names its own file, whose folder takes the screenshots.
mkdir -p "$work/portable"
: >"$work/portable/tq.cfg"
out=$(cd "$work/portable" && "$tq" --paths | tail -n 2)
expect_eq "--paths, portable" "settings: $real/portable/tq.cfg
screenshots: $real/portable" "$out"
out=$(cd "$work/portable" && "$tq" -config saves/my.cfg --paths | tail -n 2)
expect_eq "--paths, -config" "settings: $real/portable/saves/my.cfg
screenshots: $real/portable/saves" "$out"

# The desktop's pictures folder, from user-dirs.dirs with $HOME in it, or the variable.
mkdir -p "$XDG_CONFIG_HOME"
printf '# written by the desktop\nXDG_PICTURES_DIR="$HOME/Bilder"\n' \
  >"$XDG_CONFIG_HOME/user-dirs.dirs"
out=$(cd "$work/elsewhere" && HOME=$work/home "$tq" --paths | tail -n 1)
expect_eq "--paths, user-dirs.dirs" "screenshots: $work/home/Bilder/tq" "$out"
out=$(cd "$work/elsewhere" && HOME=$work/home XDG_PICTURES_DIR=/srv/pics "$tq" --paths | tail -n 1)
expect_eq "--paths, XDG_PICTURES_DIR" "screenshots: /srv/pics/tq" "$out"
rm "$XDG_CONFIG_HOME/user-dirs.dirs"
rmdir "$XDG_CONFIG_HOME"

# HOME unset or empty: the account's home from the user database.
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
for home in unset empty; do
  if [ $home = unset ]; then unhome=(-u HOME); else unhome=(HOME=); fi
  out=$(cd "$work/elsewhere" && env -u XDG_CONFIG_HOME "${unhome[@]}" "$tq" --paths | sed -n 2p)
  expect_eq "--paths, HOME $home" "settings: ${account_home%/}/.config/tq/tq.cfg" "$out"
done

# --- Playing from another folder ---------------------------------------------------------

# The archive from XDG_DATA_HOME; QUIT writes tq.cfg under XDG_CONFIG_HOME, the folder made
# private (and XDG_CONFIG_HOME itself, which did not exist), nothing in the working folder.
{ printf '%s' "$to_menu"; quit_script; printf 'wait 700\n'; } >"$work/quit.txt"
out=$(cd "$work/elsewhere" && "$lone" -headless -script "$work/quit.txt" >/dev/null; echo "status $?")
expect_eq "QUIT from another folder" "status 0" "$out"
expect_eq "QUIT writes tq.cfg under XDG_CONFIG_HOME" 421 "$(stat -c %s "$xdg_cfg" 2>/dev/null)"
expect_eq "the settings' folders are private" "700 700" \
  "$(stat -c %a "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/tq" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
expect_eq "nothing written in the working folder" "" "$(ls -A "$work/elsewhere")"

# The archive from -data, every other place empty.
mkdir -p "$work/data"
cp "$build/tq.rhf" "$work/data/"
rm -r "$XDG_DATA_HOME/tq" "$xdg_cfg"
out=$(cd "$work/elsewhere" && "$lone" -data "$work/data" -headless -script "$work/quit.txt" \
  >/dev/null; echo "status $?")
expect_eq "QUIT with -data" "status 0" "$out"
expect_eq "QUIT with -data writes tq.cfg" 421 "$(stat -c %s "$xdg_cfg" 2>/dev/null)"

# F12 writes into the screenshot folder, made at the first shot.
printf 'wait 5\nkey F12\nwait 5\nshot %s\n' "$work/logo.png" >"$work/f12.txt"
(cd "$work/elsewhere" && "$tq" -headless -script "$work/f12.txt" >/dev/null 2>&1)
cmp -s "$xdg_shots/tq0000.png" "$work/logo.png" || fail "F12 did not write $xdg_shots/tq0000.png"

# --- Closing saves as QUIT does ----------------------------------------------------------

# A setting changed, then the window closed: the change is kept.
rm -f "$xdg_cfg"
printf '%s%sclose\n' "$to_menu" "$volume_down" >"$work/close.txt"
out=$(cd "$work/elsewhere" && "$tq" -headless -script "$work/close.txt" >/dev/null; echo "status $?")
expect_eq "close status" "status 0" "$out"
expect_eq "the volume changed before the close is saved" 6 "$(master_volume "$xdg_cfg")"

# SIGTERM and SIGHUP to a run that waits for a long time: saved as on closing, status 0,
# at once (the wait would last minutes). A still image marks the change as made.
long_waits=$(for _ in $(seq 600); do echo 'wait 100000'; done)
for sig in TERM HUP; do
  rm -f "$xdg_cfg" "$work/ready.png"
  printf '%s%sshot %s\n%s\n' "$to_menu" "$volume_down" "$work/ready.png" "$long_waits" \
    >"$work/long.txt"
  (cd "$work/elsewhere" && exec "$tq" -headless -script "$work/long.txt" >/dev/null) &
  pid=$!
  for _ in $(seq 300); do [ -s "$work/ready.png" ] && break; sleep 0.1; done
  sleep 0.2
  kill -"$sig" "$pid" || fail "SIG$sig: the run ended before the signal came"
  wait_end
  expect_eq "SIG$sig: status" 0 "$status"
  expect_eq "SIG$sig: the changed volume is saved" 6 "$(master_volume "$xdg_cfg")"
done

# A close, or SIGTERM, during the fatal prompt of a failed start saves nothing: status 1.
rm -f "$xdg_cfg"
mkdir -p "$work/nodata"
printf 'wait 10\nclose\n' >"$work/fatal_close.txt"
out=$(cd "$work/elsewhere" && "$tq" -data "$work/nodata" -headless -script "$work/fatal_close.txt" \
  2>/dev/null; echo "status $?")
expect_eq "close at the fatal prompt" $'\nTORQUAN WORM DIMENSION V1.10\n\n! rhf_open failed
  press any key to exit...\nstatus 1' "$out"
echo "$long_waits" >"$work/fatal_wait.txt"
(cd "$work/elsewhere" && exec "$tq" -data "$work/nodata" -headless -script "$work/fatal_wait.txt" \
  >/dev/null) &
pid=$!
sleep 0.5
kill -TERM "$pid" || fail "the fatal prompt ended before SIGTERM came"
wait "$pid"
expect_eq "SIGTERM at the fatal prompt: status" 1 "$?"
[ -e "$xdg_cfg" ] && fail "a close at the fatal prompt saved the settings"

# --- A save that fails -------------------------------------------------------------------

# -config in a folder that does not exist: the game plays, the folder is not made, and the
# save at QUIT says why it failed; the end is orderly all the same.
out=$(cd "$work/elsewhere" && "$tq" -config "$work/nonexistent/dir/tq.cfg" -headless \
  -script "$work/quit.txt" 2>"$work/stderr" >/dev/null; echo "status $?")
expect_eq "QUIT with an unwritable -config: status" "status 0" "$out"
expect_eq "the failed save is told" \
  "tq: cannot save the settings to $work/nonexistent/dir/tq.cfg: No such file or directory" \
  "$(cat "$work/stderr")"
[ -e "$work/nonexistent" ] && fail "the folder of -config was made"

# A folder the player cannot write (root writes anywhere: the game runs as nobody): the
# old file stays as it was, and the failure is told.
mkdir -p "$work/ro"
cp "$build/tq.rhf" "$work/ro/"
head -c 421 /dev/zero | tr '\0' '\1' >"$work/ro/tq.cfg"
cp "$work/ro/tq.cfg" "$work/old.cfg"
chmod 755 "$work" "$work/ro" "$work/elsewhere"
chmod 644 "$work/quit.txt" "$work/close.txt" "$work/ro/tq.cfg" "$work/ro/tq.rhf"
chmod 555 "$work/ro"
as_player=()
[ "$(id -u)" = 0 ] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
out=$(cd "$work/ro" && "${as_player[@]}" "$tq" -headless -script "$work/close.txt" \
  2>"$work/stderr" >/dev/null; echo "status $?")
expect_eq "close in a read-only folder: status" "status 0" "$out"
expect_eq "the failed save in a read-only folder is told" \
  "tq: cannot save the settings to $real/ro/tq.cfg: Permission denied" "$(cat "$work/stderr")"
cmp -s "$work/ro/tq.cfg" "$work/old.cfg" || fail "the old tq.cfg was not kept"
chmod 755 "$work/ro"

finish
