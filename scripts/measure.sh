#!/usr/bin/env bash
# The spine's figures: the tick rate over 10 s of real time, the speed of a long headless
# run, the processor use of the real window waiting at a key prompt, and the page's in a
# browser (load time, download, processor use at the logo, demos at full speed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TQ_BUILD:-$root/build}
echo "== tick rate over 10 s"
TQ_CLOCK_SECONDS=10 "$build/tq_tests" --gtest_filter='Clock.TheSoundsTicks*' | grep 'ticks in'
echo "== headless run and key prompt"
bash "$root/tests/e2e/headless_startup.sh" "$build" | grep ticks
bash "$root/tests/e2e/x11_window.sh" "$build" | grep processor
echo "== presenting the frame"
"$build/tq_bench" --benchmark_min_time=0.2
echo "== the page in headless Chromium (scripts/web.sh builds it)"
TQ_WEB_ONLY=logo,cpu,size,demos bash "$root/tests/e2e/web.sh" "$build" | grep FIGURE
