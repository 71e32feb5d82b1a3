#!/usr/bin/env bash
# Sets up, builds and starts the game from build/, where its data lives.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
cd "$root/build"
exec ./tq "$@"
