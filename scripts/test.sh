#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite with warnings as errors, the suite again
# under AddressSanitizer+UBSan and under ThreadSanitizer, and a short run of each fuzzer.
# TQ_TEST_QUICK=1 runs the first tree only; TQ_FUZZ_SECONDS sets the fuzzing time (10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

echo "== format"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files '*.cpp' '*.h'
else
  find src tools tests fuzz bench -name '*.cpp' -o -name '*.h'
fi | xargs clang-format --dry-run --Werror

echo "== build (warnings are errors)"
scripts/build.sh werror
# The browser build, which the page's tests drive in headless Chromium (TQ_TEST_WEB=0 leaves
# both out).
if [ "${TQ_TEST_WEB:-1}" != 0 ]; then
  echo "== web build"
  scripts/web.sh
fi
echo "== tests"
ctest --test-dir build --output-on-failure -j2

if [ "${TQ_TEST_QUICK:-0}" != 1 ]; then
  # The sanitizer trees leave out the runs in a real X window: the system's X and GL
  # libraries are not built for the sanitizers. Nor do they make the Debian package: only
  # the main tree's is shipped, nor drive the browser build, which is built once.
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  scripts/build.sh asan
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j2 -E '^e2e\.(x11|package|web)'
  echo "== ThreadSanitizer"
  scripts/build.sh tsan
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j2 -E '^e2e\.(x11|package|web)'
  echo "== fuzzing"
  scripts/fuzz.sh "${TQ_FUZZ_SECONDS:-10}"
fi
echo "== all tests passed"
