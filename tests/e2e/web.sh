#!/usr/bin/env bash
# The web build in headless chromium, held to the native game (tests/web/web_test.mjs): the
# screens the native headless build draws are made here as references, the rest of the
# native runs (those that need the page's ticks, and the demos' native speed) by the test
# itself. TQ_TEST_WEB=0 skips it; TQ_WEB_ONLY=logo,menu,... runs only those groups of checks
# (logo, menu, cpu, settings, demos, bad, size, page).
set -u
source "$(dirname "$0")/lib.bash"
root=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${TQ_TEST_WEB:-1}" = 0 ]; then
  echo "skipped: TQ_TEST_WEB=0"
  exit 77
fi
require_tools chromium node pngtopnm
web=$root/build-web
if [ ! -f "$web/index.html" ]; then
  echo "FAIL: no web build in $web (index.html is missing): run bash scripts/web.sh first" >&2
  exit 1
fi
for f in tq.js tq.wasm tq.rhf; do
  [ -f "$web/$f" ] || fail "the web build in $web has no $f"
done
[ "$failures" -eq 0 ] || finish

# The native references: every screen here waits for a key and does not move.
ref=$work/ref
mkdir -p "$ref"
# shoot NAME [OPTION...]: the script from the standard input, then a picture NAME.png.
shoot() {
  local name=$1
  shift
  { cat; echo "shot $ref/$name.png"; } >"$ref/$name.script"
  "$tq" -headless -seed 1 -script "$ref/$name.script" -config "$ref/$name.cfg" "$@" \
    </dev/null >"$ref/$name.out" 2>&1 || fail "the native $name picture's run: $(cat "$ref/$name.out")"
  [ -f "$ref/$name.png" ] || fail "the native $name picture's run took no picture"
}
# The logo is whole from the first tick on.
printf 'wait 5\n' | shoot logo
# The start-up log of a game whose sound device cannot be opened, waiting for a key.
printf 'wait 5\n' | shoot nosound-log -wav "$ref/no/such/folder/sound.wav"
# A key, the fade of 63 ticks, the story.
printf 'wait 10\nkey Enter\nwait 150\n' | shoot story
# Play paused while the window has lost the focus: the worm, set off towards the edge, is
# still alive after long away; back, a key goes on and it meets the edge.
printf 'wait 120\nkey Enter\nwait 150\nkey Space\nwait 10\nfocus off\nwait 400\nshot %s\nfocus on\nwait 100\nkey Space\nwait 300\n' \
  "$ref/away.png" | shoot died -nosound -warp 1
# A level script of one scene: -warp 1 starts at its brief, after a fade.
cat >"$ref/level.txt" <<'EOF'
# A plain floor for the web test's dropped file.
scene
name "WEB FLOOR"
brief "A plain floor, dropped on the page."
time 200
charges 1
growth 1
plane xz 10 100 10 12 8
start 2 2 1
EOF
printf 'wait 150\n' | shoot brief -file "$ref/level.txt" -warp 1
# A file that is no level script: the parser's message as the native game gives it.
printf 'scene\nname "BROKEN"\nwobble 3 4\n' >"$ref/notlevel.txt"
(cd "$ref" && "$tq" -headless -file notlevel.txt -config "$ref/notlevel.cfg" </dev/null \
  >"$ref/notlevel.err" 2>"$ref/notlevel.stderr")
grep -q '^! notlevel.txt, line' "$ref/notlevel.err" ||
  fail "the native game gave no parser message for notlevel.txt: $(cat "$ref/notlevel.err" "$ref/notlevel.stderr")"
[ "$failures" -eq 0 ] || finish

node "$root/tests/web/web_test.mjs" --web "$web" --tq "$tq" --demos "$root/tests/demos" \
  --ref "$ref" --work "$work/test" ${TQ_WEB_ONLY:+--only "$TQ_WEB_ONLY"} || fail "the web test"
finish
