#!/usr/bin/env bash
# The real SDL window under Xvfb, driven with real X key events.
set -u
source "$(dirname "$0")/lib.bash"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb"; exit 77; }

if [ -z "${TQ_IN_XVFB:-}" ]; then
  TQ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy

# Starts the game in a folder and waits for its window; sets pid and wid.
start_game() {
  (cd "$1" && exec "$tq" "${@:2}" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TQ$' | head -n 1)
  [ -n "$wid" ] || { fail "no window named TQ"; return 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.5
}

# Processor time of all the game's threads in nanoseconds, as the scheduler counts it
# (the jiffy counts of /proc/PID/stat are biased for a thread that wakes every 10 ms).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'; }

# The game's processor use in thousandths of a core: the quietest of ROUNDS windows of
# SECONDS each. Other work on a busy machine only adds to the figure (cache misses, late
# wake-ups), never takes from it.
quietest_use() {  # quietest_use SECONDS ROUNDS
  local best=1000000 c0 c1 use
  for _ in $(seq "$2"); do
    c0=$(cpu_ns "$pid")
    sleep "$1"
    c1=$(cpu_ns "$pid")
    use=$(((c1 - c0) / ($1 * 1000000)))
    [ "$use" -lt "$best" ] && best=$use
  done
  echo "$best"
}

banner=$'\nTORQUAN WORM DIMENSION V1.10\n\n'

# No archive (none in the folder -data names): the log's fatal prompt in the window; a real
# key press ends it, status 1.
mkdir -p "$work/empty"
if start_game "$work/empty" -data "$work/empty"; then
  xdotool key Return
  wait_end
  expect_eq "fatal prompt status" 1 "$status"
  expect_eq "fatal prompt log" "${banner}! rhf_open failed
  press any key to exit..." "$(cat "$work/stdout")"
fi

# A good archive: the start-up runs to the logo screen, which waits for a key. A still
# screen costs next to no processor time; Alt and F10 never count; F12 writes the screen,
# the very file a headless run writes of the same screen.
make_game_dir "$work/game"
printf 'wait 5\nshot logo.png\n' >"$work/logo.txt"
(cd "$work/game" && "$tq" -headless -script "$work/logo.txt" >/dev/null 2>&1)
if start_game "$work/game"; then
  # The window carries the game's icon for the title bar and the task bar: 64 by 64.
  icon=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | head -c 200)
  case "$icon" in *"Icon (64 x 64)"*) ;; *) fail "no window icon: ${icon:0:60}" ;; esac
  sleep 2  # let the start-up's own work settle first
  best=$(quietest_use 3 3)
  echo "processor use at the logo screen: $best/1000 of a core"
  if ! sanitized && [ "$best" -gt 20 ]; then
    fail "the logo screen used more than 2% of a core"
  fi
  xdotool key alt
  xdotool key F10
  xdotool key alt+x
  xdotool key F12
  for _ in $(seq 50); do [ -s "$xdg_shots/tq0000.png" ] && break; sleep 0.1; done
  cmp -s "$xdg_shots/tq0000.png" "$work/game/logo.png" ||
    fail "F12 in the window did not write the logo screen as the headless shot does"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "Alt, F10 or F12 ended the wait"
  # Fades take 0.63 s; a loaded machine's renderer can stretch them: give each its time.
  xdotool key shift   # the logo's key: the fade, then the story
  sleep 3
  xdotool key space   # the story's key: the fade, then the main menu
  sleep 3
  # The main menu's oscilloscope moves with the music: its strip is converted and shown
  # at the display's rate. The figure is printed; only a runaway fails.
  best=$(quietest_use 2 2)
  echo "processor use at the main menu: $best/1000 of a core"
  if ! sanitized && [ "$best" -gt 500 ]; then
    fail "the main menu used more than half a core"
  fi
  quit_xkeys  # QUIT: the settings saved, the farewell
  sleep 2
  xdotool key Return  # the farewell's key ends the game
  wait_end
  [ -s "$xdg_cfg" ] || fail "QUIT did not save tq.cfg"
  rm -f "$xdg_cfg"
  expect_eq "intro status" 0 "$status"
  expect_eq "good archive log" "${banner}. rhf_open OK
. rhf_load OK, rhf_data_size: $(data_size "$work/game/tq.rhf")
. obj_patch OK
. processing levels...OK
. initializing graphics..." "$(cat "$work/stdout")"
fi

# Closing: SIGTERM and SIGHUP close the window as its close button does: the settings
# saved, an orderly end with status 0, seen at once even in a key wait (the end's fade takes
# 0.63 s); but nothing saved and status 1 while a fatal prompt is up.
for sig in TERM HUP; do
  rm -f "$xdg_cfg"
  if start_game "$work/game"; then
    t0=$(date +%s%N)
    kill -"$sig" "$pid"
    wait_end
    ms=$((($(date +%s%N) - t0) / 1000000))
    expect_eq "SIG$sig at the key prompt" 0 "$status"
    [ "$ms" -lt 3000 ] || fail "SIG$sig took $ms ms to end the game"
    expect_eq "SIG$sig saves tq.cfg" 421 "$(stat -c %s "$xdg_cfg" 2>/dev/null)"
  fi
done
rm -f "$xdg_cfg"
if start_game "$work/empty" -data "$work/empty"; then
  kill -TERM "$pid"
  wait_end
  expect_eq "window closed at the fatal prompt" 1 "$status"
fi
[ -e "$xdg_cfg" ] && fail "closing the window at the fatal prompt saved tq.cfg"

# What real X key events become: -keylog writes each event the game receives to standard
# error. Each key gets a run of its own.
check_key() {  # check_key XDOTOOL-ARGS... -- EXPECTED-EVENTS
  local args=() expected
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  expected=$2
  start_game "$work/game" -keylog || return
  xdotool "${args[@]}"
  # Wait for the events rather than a fixed time: a loaded machine may take a while.
  local got=""
  for _ in $(seq 50); do
    got=$(grep -v '^activate\|^focus' "$work/stderr" | tr '\n' ' ' | sed 's/ $//')
    case "$got" in "$expected"*) break ;; esac
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  case "$got" in "$expected"*) ;; *) fail "${args[*]}: expected '$expected', got '$got'" ;; esac
}
check_key key Up -- "keydown 48"
check_key key KP_Up -- "keydown 48"          # the keypad's arrows give the same codes
check_key key KP_Add -- "keydown 4E char 2B"
check_key key KP_Subtract -- "keydown 4A char 2D"
check_key key Return -- "keydown 1C char 0D"
check_key key Escape -- "keydown 01 char 1B"
check_key key BackSpace -- "keydown 0E char 08"
check_key key a -- "keydown 1E char 61"
# Cyrillic text arrives as its CP1251 byte, typed in a Russian layout.
if setxkbmap ru 2>/dev/null; then
  sleep 1  # the server hands the new layout to its clients a moment later
  check_key key Cyrillic_zhe -- "char E6"
  check_key key Cyrillic_ya -- "char FF"
  setxkbmap us
fi

# The window's comings and goings as X reports them: the keyboard focus going to another
# window is a focus event, not the switch to the background; unmapping the window (as a
# minimise does) is, and mapping it again brings back the logo screen as it was.
if start_game "$work/game" -keylog; then
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  xdotool windowfocus --sync "$root" 2>/dev/null
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.5
  xdotool windowunmap --sync "$wid"
  sleep 0.5
  xdotool windowmap --sync "$wid"
  sleep 0.5
  xdotool key F12
  for _ in $(seq 50); do [ -s "$xdg_shots/tq0001.png" ] && break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  events=$(grep '^focus\|^activate' "$work/stderr" | tr '\n' ' ')
  case "$events" in *"focus 00 "*"focus 01 "*"activate 00 "*"activate 01 "*) ;;
    *) fail "focus and minimise: got '$events'" ;; esac
  cmp -s "$xdg_shots/tq0001.png" "$work/game/logo.png" ||
    fail "the logo screen did not come back as it went"
fi

finish
