#!/usr/bin/env bash
# Builds every fuzz target (fuzz/NAME_fuzz.cpp) with libFuzzer, AddressSanitizer and UBSan
# in build/fuzz/, and runs each for SECONDS (default 10) from its seeds in fuzz/corpus/NAME/.
# The seeds are copied to a scratch corpus first, so the repository's files never change.
# Usage: scripts/fuzz.sh [SECONDS]. Exits non-zero when any target finds a crash.
#        scripts/fuzz.sh build   builds the targets and runs none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-10}
if [ "$seconds" != build ] && { ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); }; then
  echo "usage: scripts/fuzz.sh [SECONDS|build]" >&2
  exit 2
fi
build=$root/build/fuzz

targets=()
for src in "$root"/fuzz/*_fuzz.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets in $root/fuzz" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTQ_FUZZ=ON \
  -DTQ_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzz targets: the rest of this tree is instrumented for coverage, not for use.
ninja -C "$build" "${targets[@]}"
[ "$seconds" != build ] || exit 0

# The targets hand each input to the game as a file in $TMPDIR: memory-backed storage runs
# them many times faster than a disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -R "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  echo "== fuzzing $target for ${seconds}s"
  if ! (cd "$artifacts" && "$build/$target" -max_total_time="$seconds" \
      -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" 2>"$artifacts/log.txt"); then
    tail -n 40 "$artifacts/log.txt" >&2
    echo "fuzz: $target failed; the input is in $artifacts/, the log in $artifacts/log.txt" >&2
    failed+=("$target")
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$artifacts/log.txt" || true
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: crashes found by ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${targets[*]} ran ${seconds}s each without a crash"
