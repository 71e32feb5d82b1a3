#!/usr/bin/env bash
# The spine's figures: the tick rate over 10 s of real time, the speed of a long headless
# run, and the processor use of the real window waiting at a key prompt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TQ_BUILD:-$root/build}
echo "== tick rate over 10 s"
TQ_CLOCK_SECONDS=10 "$build/tq_tests" --gtest_filter='Clock.RealTimer*' | grep 'ticks in'
echo "== headless run and key prompt"
bash "$root/tests/e2e/headless_startup.sh" "$build" | grep ticks
bash "$root/tests/e2e/x11_window.sh" "$build" | grep processor
echo "== presenting the frame"
"$build/tq_bench" --benchmark_min_time=0.2
