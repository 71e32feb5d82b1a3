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

# A folder holding a small valid archive, as the game needs one to get past its start.
make_game_dir() {
  local dir=$1
  mkdir -p "$dir/src"
  printf 'abc' >"$dir/src/A"
  printf 'defgh' >"$dir/src/B"
  "$tqtool" pack "$dir/tq.rhf" "$dir/src/A" "$dir/src/B" >/dev/null
}

sanitized() { grep -q '^TQ_SANITIZE:STRING=.\+' "$build/CMakeCache.txt"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
