#!/usr/bin/env bash
# The game as a player installs it: the Debian package CPack makes of this tree, checked
# with Debian's own tools, unpacked into a scratch root and started from another folder
# with scratch XDG folders; and the tree `cmake --install` lays out.
set -u
source "$(dirname "$0")/lib.bash"
if sanitized; then
  # scripts/test.sh leaves this run out of the sanitizer trees; nobody ships those.
  echo "the package is made from the main tree only, not from a sanitizer build"
  exit 77
fi

cpack=$(sed -n 's/^CMAKE_CPACK_COMMAND:INTERNAL=//p' "$build/CMakeCache.txt")
missing=()
for tool in "$cpack" cmake dpkg dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate \
  appstreamcli man gzip; do
  command -v "$tool" >/dev/null || missing+=("${tool:-cpack}")
done
if ((${#missing[@]})); then
  echo "FAIL: missing ${missing[*]}: scripts/setup.sh installs them" >&2
  exit 1
fi

id=io.github.torquan.WormDimension
arch=$(dpkg --print-architecture)
expected_files="usr/bin/tqtool
usr/games/tq
usr/share/applications/$id.desktop
usr/share/doc/tq/changelog.Debian.gz
usr/share/doc/tq/copyright
usr/share/games/tq/tq.rhf
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/man/man1/tqtool.1.gz
usr/share/man/man6/tq.6.gz
usr/share/metainfo/$id.metainfo.xml"

# --- the package ------------------------------------------------------------------------
# Made into a folder of this run's own, so runs side by side do not meet.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
  finish
fi
deb=$work/pkg/tq_1.10-1_$arch.deb
[ -f "$deb" ] || { fail "no $(basename "$deb"): $(ls "$work/pkg")"; finish; }
echo "package: $(stat -c %s "$deb") bytes"

field() { dpkg-deb --field "$deb" "$1"; }  # one field of dpkg-deb --info
expect_eq "Package" tq "$(field Package)"
expect_eq "Version" 1.10-1 "$(field Version)"
expect_eq "Architecture" "$arch" "$(field Architecture)"
expect_eq "Section" games "$(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Dependencies read off the binaries by dpkg-shlibdeps, not written by hand.
depends=$(field Depends)
for lib in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  case ", $depends," in *", $lib "*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
echo "installed size: $(field Installed-Size) KiB"

# Every file where it belongs, owned by root, 0755 for folders and programs, 0644 for the
# rest; nothing else in the package.
contents=$(dpkg-deb --contents "$deb")
expect_eq "the package's files" "$expected_files" \
  "$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$contents" | sort)"
while read -r mode owner _ _ _ path _; do
  want=-rw-r--r--
  case "$path" in
    */) want=drwxr-xr-x ;;
    ./usr/games/tq | ./usr/bin/tqtool) want=-rwxr-xr-x ;;
  esac
  [ "$mode" = "$want" ] || fail "$path: mode $mode, not $want"
  [ "$owner" = root/root ] || fail "$path: owned by $owner"
done <<<"$contents"

root=$work/root
dpkg -x "$deb" "$root"
cmp -s "$root/usr/share/games/tq/tq.rhf" "$build/tq.rhf" ||
  fail "the package's tq.rhf is not the one the build made"
for bin in usr/games/tq usr/bin/tqtool; do
  case "$(file -b "$root/$bin")" in
    *ELF*", stripped"*) ;;
    *) fail "$bin is not a stripped program: $(file -b "$root/$bin")" ;;
  esac
done

# The one application id: the desktop entry's name and icon, the icons, the metainfo.
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
expect_eq "desktop Icon" "Icon=$id" "$(grep '^Icon=' "$desktop")"
expect_eq "desktop Exec" "Exec=tq" "$(grep '^Exec=' "$desktop")"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q '<release version="1.10"' "$metainfo" || fail "the metainfo has no release 1.10"

# Each icon a PNG of its own size, 8 bits a channel with alpha (colour type 6).
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  head=$(od -An -tx1 -N26 "$png" | tr -d ' \n')
  expect_eq "${size}px icon: signature" 89504e470d0a1a0a "${head:0:16}"
  expect_eq "${size}px icon: width, height, depth, colour type" \
    "$(printf '%08x%08x0806' "$size" "$size")" "${head:32:20}"
done

# The manual pages render without a single warning.
for page in usr/share/man/man6/tq.6.gz usr/share/man/man1/tqtool.1.gz; do
  err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/$page" 2>&1 >"$work/page.txt")
  [ -z "$err" ] || fail "$page: $err"
  [ "$(wc -l <"$work/page.txt")" -gt 20 ] || fail "$page renders to almost nothing"
done

# lintian: no error; what else it says is shown.
lintian "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  fail "lintian reports errors"
elif [ "$status" -ne 0 ]; then
  fail "lintian failed with status $status"
fi

# --- the unpacked game, started from elsewhere ----------------------------------------------
# No archive in the working folder nor in the XDG data folders: it must find its own through
# ../share/games/tq beside itself. The settings go to XDG_CONFIG_HOME/tq/, made 0700.
mkdir -p "$work/elsewhere" "$work/home" "$work/data-home" "$work/data-dirs"
# play DIR CONFIG_HOME COMMAND...: a run in DIR with a scratch home and XDG folders. Each
# run is bounded in time, so a game left waiting for a key fails here instead of hanging.
play() {
  mkdir -p "$2"
  (cd "$1" && timeout 120 env HOME="$work/home" XDG_CONFIG_HOME="$2" \
    XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$work/data-dirs" "${@:3}")
}
menu_script() {  # past the logo and the story to the main menu, a shot, then QUIT
  printf 'wait 100\nkey Enter\nwait 300\nkey Enter\nwait 200\nshot %s\n' "$1"
  quit_script
  printf 'wait 700\n'
}
menu_script "$work/installed.png" >"$work/installed.txt"
play "$work/elsewhere" "$work/config" "$root/usr/games/tq" -headless -seed 7 \
  -script "$work/installed.txt" >"$work/installed.log" 2>&1
expect_eq "the unpacked game's status" 0 "$?"
grep -qx ". rhf_load OK, rhf_data_size: $(data_size "$build/tq.rhf")" "$work/installed.log" ||
  fail "the unpacked game did not load its archive: $(cat "$work/installed.log")"
expect_eq "tq.cfg under XDG_CONFIG_HOME" 421 "$(stat -c %s "$work/config/tq/tq.cfg" 2>/dev/null)"
expect_eq "the settings folder's mode" 700 "$(stat -c %a "$work/config/tq" 2>/dev/null)"
expect_eq "files left in the working folder" "" "$(ls -A "$work/elsewhere")"
expect_eq "files left in the XDG data folders" "" \
  "$(find "$work/data-home" "$work/data-dirs" -mindepth 1)"

# The same script with the build tree's game: the same main menu, pixel for pixel.
make_game_dir "$work/tree"
menu_script "$work/tree.png" >"$work/tree.txt"
play "$work/tree" "$work/tree-config" "$tq" -headless -seed 7 -script "$work/tree.txt" \
  >/dev/null 2>&1
[ -f "$work/tree.png" ] || fail "the build tree's game took no shot"
[ -f "$work/installed.png" ] || fail "the unpacked game took no shot"
cmp -s "$work/tree.png" "$work/installed.png" ||
  fail "the unpacked game's main menu differs from the build tree's"

# It says where it found everything.
paths=$(play "$work/elsewhere" "$work/config" "$root/usr/games/tq" -headless --paths 2>&1)
expect_eq "--paths status" 0 "$?"
case "$paths" in *share/games/tq/tq.rhf*) ;; *) fail "--paths names no archive: $paths" ;; esac
case "$paths" in *"$work/config/tq/tq.cfg"*) ;; *) fail "--paths names no settings: $paths" ;; esac

# --- the install tree ---------------------------------------------------------------------
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  finish
fi
expect_eq "the install tree's files" "$(sed 's|^usr/||' <<<"$expected_files")" \
  "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
for bin in games/tq bin/tqtool; do
  [ -x "$prefix/$bin" ] || fail "$bin is not a program"
done
bad=$(cd "$prefix" && find . \( -type d ! -perm 755 \) -o \
  \( -type f ! -perm 644 ! -path ./games/tq ! -path ./bin/tqtool \))
[ -z "$bad" ] || fail "install tree modes: $bad"
out=$(play "$work/elsewhere" "$work/prefix-config" "$prefix/games/tq" -headless 2>&1)
expect_eq "the installed game's status" 0 "$?"
case "$out" in *". rhf_open OK"*". initializing graphics..."*) ;;
  *) fail "the installed game did not start: $out" ;; esac

finish
