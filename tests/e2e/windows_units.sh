#!/usr/bin/env bash
# The unit tests built for Windows (tq_tests.exe) pass under Wine, in a prefix of this
# run's own; windows/tests-left-out.txt names what they leave out, and why.
# TQ_TEST_WINDOWS=0 skips it; TQ_WIN_BUILD names the Windows tree (default: build-win
# beside the build folder).
set -u
source "$(dirname "$0")/lib.bash"
windows_tree tq_tests.exe
require_tools wine wineserver
export WINEPREFIX=$work/wine
run_cleanup() { wineserver -k 2>/dev/null; }
bash "$(dirname "$0")/../../windows/run-tests.sh" "$win" || fail "tq_tests.exe under Wine"
finish
