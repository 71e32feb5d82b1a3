# Helpers shared by the end-to-end runs (sourced, not run by itself).
build=$(cd "${1:?build directory}" && pwd)
tq=$build/tq
tqtool=$build/tqtool
work=$(mktemp -d)
# At the end: the servers a run started stopped (a script may add its own in run_cleanup),
# then its files gone.
e2e_cleanup() {
  if declare -F run_cleanup >/dev/null; then run_cleanup; fi
  [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap e2e_cleanup EXIT
failures=0

# The game also keeps and looks for its files in the XDG folders of whoever runs it: every
# run here gets empty ones of its own, so no test reads or writes the machine's. A run from
# a folder without tq.cfg keeps its settings in $xdg_cfg and F12's screenshots in $xdg_shots.
export XDG_CONFIG_HOME=$work/xdg/config XDG_DATA_HOME=$work/xdg/data XDG_DATA_DIRS=$work/xdg/dirs
unset XDG_PICTURES_DIR
xdg_cfg=$XDG_CONFIG_HOME/tq/tq.cfg
xdg_shots=$XDG_DATA_HOME/tq/screenshots

# The game copied alone into a folder of its own: the archive the build puts beside
# build/tq is then not found through the executable's folder. Prints the copy's path.
lone_tq() {
  [ -x "$work/lone/tq" ] || { mkdir -p "$work/lone" && cp "$tq" "$work/lone/tq"; }
  echo "$work/lone/tq"
}

# Skips the run (status 77) with a message when one of the TOOLs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
  done
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  if [ "$2" != "$3" ]; then
    fail "$1"
    echo "  expected: $(printf '%q' "$2")" >&2
    echo "  actual:   $(printf '%q' "$3")" >&2
  fi
}

# A folder holding the game's own archive, as the game needs it to get past its start.
make_game_dir() {
  mkdir -p "$1"
  cp "$build/tq.rhf" "$1/tq.rhf"
}

# The data size the start-up log reports for an archive: the sum of its entries' sizes.
data_size() { "$tqtool" list "$1" | awk '{s += $4} END {print s}'; }

# The way to QUIT, written once for the end-to-end runs: the main menu opens on its first
# item, Down steps to QUIT, Enter chooses it. The C++ tests count the Downs from the menu
# table (tests/support/menu_keys.h), and one of them holds this figure to it.
quit_downs=6
# As one line of a headless script.
quit_script() {
  printf 'key'
  for ((i = 0; i < quit_downs; i++)); do printf ' Down'; done
  printf ' Enter\n'
}
# As real key events to the X window, a tenth of a second apart.
quit_xkeys() {
  for ((i = 0; i < quit_downs; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Return
}

# Waits up to 10 s for the game started as $pid to end; sets status (124 when it did not
# end, and then it is killed).
wait_end() {
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=124
}

sanitized() { grep -q '^TQ_SANITIZE:STRING=.\+' "$build/CMakeCache.txt"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# Starts an X server of the run's own on a free display (so a run may take it away), with a
# screen of SIZE (default 1280x1024x24); sets xpid and DISPLAY.
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$work/display")
}
stop_x() {
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
}

# The Windows tree the runs under Wine take: TQ_WIN_BUILD, else build-win beside the build
# folder; sets win. Skips the run (status 77) with a message when TQ_TEST_WINDOWS=0 or when
# one of the FILEs is not in it.
windows_tree() {
  if [ "${TQ_TEST_WINDOWS:-1}" = 0 ]; then
    echo "skipped: TQ_TEST_WINDOWS=0"
    exit 77
  fi
  local dir=${TQ_WIN_BUILD:-$(dirname "$build")/build-win} file
  win=$(cd "$dir" 2>/dev/null && pwd) || win=
  for file in "$@"; do
    if [ -z "$win" ] || [ ! -f "$win/$file" ]; then
      echo "skipped: no $file in $dir (bash scripts/windows.sh builds it)"
      exit 77
    fi
  done
}
