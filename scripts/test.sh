#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite with warnings as errors, the suite again
# under AddressSanitizer+UBSan and under ThreadSanitizer, and a short run of each fuzzer.
# TQ_TEST_QUICK=1 runs the first tree only; TQ_FUZZ_SECONDS sets the fuzzing time (10).
# TQ_TEST_WEB=0 leaves out the browser build and its tests, TQ_TEST_WINDOWS=0 the Windows
# build and its runs under Wine.
# Each stage's time is printed as it ends ("== stage NAME: N s") and all of them in a table
# at the end, with what the compiler cache served.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

stage_names=()
stage_seconds=()
stage_name=
stage_start=$SECONDS
# stage NAME: ends the stage running (its time printed) and starts NAME.
stage() {
  if [ -n "$stage_name" ]; then
    local took=$((SECONDS - stage_start))
    stage_names+=("$stage_name")
    stage_seconds+=("$took")
    echo "== stage $stage_name: $took s"
  fi
  stage_name=${1:-}
  stage_start=$SECONDS
  if [ -n "$stage_name" ]; then echo "== $stage_name"; fi
}
# The table, also after a failure (then up to the stage that failed, marked so).
report() {
  local status=$? i failed=$stage_name
  stage
  echo "== stage times (s)"
  for i in "${!stage_names[@]}"; do
    printf '%6d  %s%s\n' "${stage_seconds[$i]}" "${stage_names[$i]}" \
      "$([ "$status" != 0 ] && [ "${stage_names[$i]}" = "$failed" ] && echo '  (failed)')"
  done
  printf '%6d  %s\n' "$SECONDS" "all"
  if command -v ccache >/dev/null && [ -n "${ccache_dir:-}" ]; then
    echo "== compiler cache ($ccache_dir)"
    CCACHE_DIR=$ccache_dir ccache --show-stats | sed -n '/^Cacheable calls/,/^ *Misses/p;/Cache size/p'
  fi
}
trap report EXIT

stage setup
scripts/setup.sh
# The compiler cache every tree compiles through (CMakeLists.txt picks the same folder); its
# counts start again here, so the table's end tells what this run found in it.
if command -v ccache >/dev/null; then
  ccache_dir=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/torquan/ccache}
  CCACHE_DIR=$ccache_dir ccache --zero-stats >/dev/null
fi

stage format
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files '*.cpp' '*.h'
else
  find src tools tests fuzz bench -name '*.cpp' -o -name '*.h'
fi | xargs clang-format --dry-run --Werror

stage "build (warnings are errors)"
scripts/build.sh werror
# The browser build, which the page's tests drive in headless Chromium (TQ_TEST_WEB=0 leaves
# both out).
if [ "${TQ_TEST_WEB:-1}" != 0 ]; then
  stage "web build"
  scripts/web.sh
fi
# The Windows build, cross-compiled, whose runs under Wine the suite holds to the native
# game's (TQ_TEST_WINDOWS=0 leaves both out).
if [ "${TQ_TEST_WINDOWS:-1}" != 0 ]; then
  stage "windows build"
  scripts/windows.sh
fi
stage tests
ctest --test-dir build --output-on-failure -j2

if [ "${TQ_TEST_QUICK:-0}" != 1 ]; then
  # The sanitizer trees leave out the runs in a real X window: the system's X and GL
  # libraries are not built for the sanitizers. Nor do they make the Debian package: only
  # the main tree's is shipped, nor drive the browser build, which is built once. So they
  # build only what their runs use (tqsuite).
  stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
  scripts/build.sh asan tqsuite
  stage "AddressSanitizer + UndefinedBehaviorSanitizer tests"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j2 -E '^e2e\.(x11|package|web|windows)'
  stage "ThreadSanitizer build"
  scripts/build.sh tsan tqsuite
  stage "ThreadSanitizer tests"
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j2 -E '^e2e\.(x11|package|web|windows)'
  stage "fuzz build"
  scripts/fuzz.sh build
  stage fuzzing
  scripts/fuzz.sh "${TQ_FUZZ_SECONDS:-10}"
fi
stage
echo "== all tests passed"
