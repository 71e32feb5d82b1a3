# Helpers shared by the end-to-end runs (sourced, not run by itself).
build=$(cd "${1:?build directory}" && pwd)
tq=$build/tq
tqtool=$build/tqtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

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

sanitized() { grep -q '^TQ_SANITIZE:STRING=.\+' "$build/CMakeCache.txt"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
