#!/usr/bin/env bash
# The arrows of the house point down: a file includes from its own floor and the floors
# below it, never from a floor above. Four checks:
#  1. every #include "..." line of every file under src/, headers included, names a floor
#     at or below the file's own;
#  2. the build refuses an include from above: a file compiled with a floor's include root
#     cannot find the headers of the floor over it, and can find its own;
#  3. no floor's library needs a symbol that only a floor above it defines (a call from
#     above made without its header);
#  4. each host has a folder of its own under src/platform/ (the folders the backend lists,
#     src/platform/backends/*.cpp, include from), and nothing outside a host's folder
#     includes from it but those backend lists.
# Usage: arrows.sh SOURCE_DIR BUILD_DIR CXX
set -euo pipefail
src=${1:?source directory}/src
build=${2:?build directory}
cxx=${3:?compiler}
floors=(platform shell archive sound video world screens editor app)
failures=0

declare -A rank
for i in "${!floors[@]}"; do rank[${floors[$i]}]=$i; done

# 1. The include lines.
while IFS= read -r file; do
  rel=${file#"$src"/}
  floor=${rel%%/*}
  if [ -z "${rank[$floor]+x}" ]; then
    echo "FAIL: $rel lies in src/$floor, which is no floor of the house" >&2
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r line; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$line")
    [ -n "$target" ] || continue
    to=${target%%/*}
    if [ "$to" = "$target" ] || [ -z "${rank[$to]+x}" ]; then
      echo "FAIL: $rel includes \"$target\", which names no floor" >&2
      failures=$((failures + 1))
    elif [ "${rank[$to]}" -gt "${rank[$floor]}" ]; then
      echo "FAIL: $rel ($floor) includes \"$target\" from $to, a floor above it" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

# 2. The build's include roots, floor by floor: the first header of the floor above is out
# of reach from below and within reach from its own floor.
flags=$(pkg-config --cflags sdl2)
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe"' EXIT
below=
for floor in "${floors[@]}"; do
  [ -d "$src/$floor" ] || continue
  header=$(cd "$src" && find "$floor" -maxdepth 1 -name '*.h' | sort | head -1)
  if [ -n "$below" ] && [ -n "$header" ]; then
    printf '#include "%s"\n' "$header" >"$probe"
    # shellcheck disable=SC2086
    if out=$("$cxx" -std=c++20 -fsyntax-only $flags -I"$build/floors/$below" "$probe" 2>&1); then
      echo "FAIL: a file of $below can include \"$header\" from $floor above it" >&2
      failures=$((failures + 1))
    elif ! grep -q "No such file" <<<"$out"; then
      echo "FAIL: including \"$header\" from $below failed, but not for want of the file:" >&2
      echo "$out" >&2
      failures=$((failures + 1))
    fi
    # shellcheck disable=SC2086
    if ! out=$("$cxx" -std=c++20 -fsyntax-only $flags -I"$build/floors/$floor" "$probe" 2>&1); then
      echo "FAIL: \"$header\" does not build from its own floor's root:" >&2
      echo "$out" >&2
      failures=$((failures + 1))
    fi
  fi
  below=$floor
done

# 3. The symbols each floor's library leaves undefined, against what the floors above define.
declare -A defined
for floor in "${floors[@]}"; do
  lib=$build/libtq_$floor.a
  [ -f "$lib" ] || continue
  defined[$floor]=$(nm -C --defined-only "$lib" 2>/dev/null |
    awk '$2 ~ /^[TDBRV]$/ {$1 = ""; $2 = ""; print substr($0, 3)}' | sort -u)
done
for i in "${!floors[@]}"; do
  floor=${floors[$i]}
  lib=$build/libtq_$floor.a
  [ -f "$lib" ] || continue
  needed=$(nm -C --undefined-only "$lib" 2>/dev/null | awk '{$1 = ""; print substr($0, 2)}' | sort -u)
  for ((j = i + 1; j < ${#floors[@]}; j++)); do
    above=${floors[$j]}
    [ -n "${defined[$above]+x}" ] || continue
    up=$(comm -12 <(echo "$needed") <(echo "${defined[$above]}"))
    if [ -n "$up" ]; then
      echo "FAIL: the $floor floor calls up into $above:" >&2
      echo "$up" | sed 's/^/  /' >&2
      failures=$((failures + 1))
    fi
  done
done

# 4. The hosts' folders: what the backend lists include from, and who else does.
hosts=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform\/\([^/"]*\)\/.*/\1/p' \
  "$src"/platform/backends/*.cpp | sort -u)
if [ -z "$hosts" ]; then
  echo "FAIL: the backend lists in src/platform/backends/ choose no host's folder" >&2
  failures=$((failures + 1))
fi
for host in $hosts; do
  if [ ! -d "$src/platform/$host" ]; then
    echo "FAIL: a backend list includes from platform/$host, which is no folder" >&2
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r file line; do
    rel=${file#"$src"/}
    case $rel in
      platform/"$host"/* | platform/backends/*) continue ;;
    esac
    echo "FAIL: $rel includes from the $host host's folder: $line" >&2
    failures=$((failures + 1))
  done < <(grep -rE --include='*.cpp' --include='*.h' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"platform/$host/" "$src" || true)
done

if [ "$failures" -ne 0 ]; then
  echo "$failures arrow(s) point the wrong way" >&2
  exit 1
fi
echo "every include and every call points down; the build refuses an include from above;"
echo "the hosts' folders ($(echo $hosts)) are reached only through the backend lists"
