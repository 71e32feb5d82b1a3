#!/usr/bin/env bash
# The game in a web browser.
#   scripts/web.sh              builds build-web/: index.html, the game's JavaScript and
#                               WebAssembly, and its data (tq.rhf, made by the desktop build)
#   scripts/web.sh serve [PORT] builds it, then serves it on 127.0.0.1 (default port 8080)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The data and the built-in font come from the desktop build's generators.
if [ ! -f build/build.ninja ]; then scripts/build.sh release; else ninja -C build tqdata >/dev/null; fi
# Debian's emscripten runs its optimizer on node with Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=$root/build-web
emcmake cmake -S "$root" -B "$out/.obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTQ_WERROR=ON \
  -DTQ_NATIVE_BUILD="$root/build" -DTQ_WEB_OUT="$out" >/dev/null
ninja -C "$out/.obj" tq tqpage
echo "web: the page is in $out"
if [ "${1:-}" = serve ]; then
  exec node "$root/web/serve.mjs" "$out" "${2:-8080}"
fi
