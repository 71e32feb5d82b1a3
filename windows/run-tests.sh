#!/usr/bin/env bash
# Runs the Windows build's unit tests (tq_tests.exe) under Wine, less the tests that
# windows/tests-left-out.txt names by pattern (the files it names are not built at all).
# The working folder is the build folder, as CTest runs the suite on Linux; Wine sees the
# Unix root as drive Z:, so the paths the suite was built with hold there too.
#
# Usage: windows/run-tests.sh BUILD_WIN_DIR [GTEST_OPTION...]
#   WINEPREFIX   the Wine prefix to use (default: a fresh one in BUILD_WIN_DIR/wine)
# Prints the failed tests' output and gtest's summary; exits non-zero on any failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 BUILD_WIN_DIR [GTEST_OPTION...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
exe=$build/tq_tests.exe
[ -f "$exe" ] || { echo "run-tests: $exe is not built (ninja -C $build tq_tests)" >&2; exit 2; }

# The list's pattern lines: a first word that is not a file of tests/, then the reason.
patterns=$(awk '!/^[ \t]*(#|$)/ && $1 !~ /^tests\// { print $1 }' "$here/tests-left-out.txt" |
           paste -sd: -)
filter=()
[ -n "$patterns" ] && filter=("--gtest_filter=-$patterns")

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$build/wine}
# The prefix is made on the first run, quietly (its dialogs have no display to go to).
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$WINEPREFIX"

log=$build/tq_tests-wine.log
start=$(date +%s)
status=0
(cd "$build" && wine "$exe" "${filter[@]}" "$@") >"$log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))

# Each failed test's own lines, then gtest's closing lines (how many ran, passed, failed);
# the log's end when there are none (the run crashed or hung up before its summary).
awk '/^\[ RUN      \]/ { block = ""; inside = 1 }
     inside { block = block $0 "\n" }
     /^\[  FAILED  \] .*\([0-9]+ ms\)$/ && inside { printf "%s", block; inside = 0 }
     /^\[       OK \]/ { inside = 0 }' "$log"
if grep -q '^\[==========\] [0-9]* tests\? from .* ran\.' "$log"; then
  sed -n '/^\[==========\] [0-9]* tests\? from .* ran\./,$p' "$log"
else
  tail -n 40 "$log"
fi
echo "run-tests: tq_tests.exe under Wine: exit status $status after ${seconds}s (log: $log)"
if ! grep -q '^\[  PASSED  \]' "$log"; then
  [ "$status" -ne 0 ] || status=1  # gtest never said the run passed: it crashed or hung up
fi
exit "$status"
