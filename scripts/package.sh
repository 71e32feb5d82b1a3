#!/usr/bin/env bash
# Sets up (Debian packages), builds the release tree (build/) and makes the game's Debian
# package with CPack: build/tq_VERSION-RELEASE_ARCH.deb. Its path is the one line on
# standard output (the build talks on standard error), so `deb=$(bash scripts/package.sh)`
# works. Install it with `apt install ./build/tq_1.10-1_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" release >&2
build=$root/build
# CPack's own log goes to a file, shown when it fails.
log=$build/cpack.log
if ! cpack --config "$build/CPackConfig.cmake" -B "$build" >"$log" 2>&1; then
  cat "$log" >&2
  echo "package: cpack failed" >&2
  exit 1
fi
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log")
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  cat "$log" >&2
  echo "package: cpack named no package" >&2
  exit 1
fi
echo "$deb"
