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

sanitized() { grep -q '^TQ_SANITIZE:STRING=.\+' "$build/CMakeCache.txt"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
