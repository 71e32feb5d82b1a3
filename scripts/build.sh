#!/usr/bin/env bash
# Configures and builds one tree.
# Usage: scripts/build.sh [release|werror|asan|tsan] [TARGET...]
#   release  build/       the game, the tool and the tests (default)
#   werror   build/       the same with warnings as errors
#   asan     build/asan/  AddressSanitizer + UndefinedBehaviorSanitizer
#   tsan     build/tsan/  ThreadSanitizer
# With TARGETs, only those (and what they need) are built; without, the whole tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-release}
case "$variant" in
  release) dir=build werror=OFF sanitize= ;;
  werror) dir=build werror=ON sanitize= ;;
  asan) dir=build/asan werror=ON sanitize=address ;;
  tsan) dir=build/tsan werror=ON sanitize=thread ;;
  *) echo "build: unknown variant $variant" >&2; exit 2 ;;
esac
shift $(($# > 0 ? 1 : 0))
cmake -S "$root" -B "$root/$dir" -G Ninja -DTQ_WERROR=$werror -DTQ_SANITIZE=$sanitize >/dev/null
ninja -C "$root/$dir" "$@"
