#!/usr/bin/env bash
# Every song in the built archive, played through the game's own mixer (tqtool render-music,
# at the loudest music volume) and measured by an outside tool, sox: the songs sit at about
# the same loudness, they keep their headroom and never fall silent.
set -u
source "$(dirname "$0")/lib.bash"
command -v sox >/dev/null || { echo "sox is not installed"; exit 77; }

seconds=70        # rendered of each song; every song but the game-over lament runs longer
tolerance=1.5     # dB a song's RMS level may stray from the median of all songs
max_clipped=441   # samples at the 8-bit limits (0 or 255): 10 ms in all
gap=1.0           # s: a stretch this long below 1 % of full scale (-40 dB) is a silent gap

[ -f "$build/tq.rhf" ] || { echo "FAIL: no tq.rhf in $build" >&2; exit 1; }
songs=$("$tqtool" list "$build/tq.rhf" |
  awk '$2 ~ /\.NRM$/ && $2 != "TQ_NOISE.NRM" { sub(/\.NRM$/, "", $2); print $2 }')
[ -n "$songs" ] || { echo "FAIL: no songs in $build/tq.rhf" >&2; exit 1; }

# A number from sox's stats: the value after LABEL (e.g. "RMS lev dB"); -999 for -inf.
figure() {
  awk -v label="$2" 'index($0, label) == 1 {
    v = $NF; print (v == "-inf" ? -999 : v); exit }' <<<"$1"
}

declare -A rms peak clipped silent
measured=()
for song in $songs; do
  wav=$work/$song.wav
  if ! "$tqtool" render-music "$build/tq.rhf" "$song" "$seconds" "$wav" >/dev/null; then
    fail "$song: render-music failed"
    continue
  fi
  if ! all=$(sox "$wav" -n stats 2>&1) || [ -z "$(figure "$all" "RMS lev dB")" ]; then
    fail "$song: sox cannot measure the rendered song: $all"
    continue
  fi
  # The level of the music itself: the mixer's zero is not exactly mid-scale, so the DC
  # offset is taken out of the RMS (-999 dB: nothing but the offset).
  rms[$song]=$(awk -v r="$(figure "$all" "RMS lev dB")" -v d="$(figure "$all" "DC offset")" \
    'BEGIN { p = 10 ^ (r / 10) - d * d; printf "%.2f", (p > 0 ? 10 * log(p) / log(10) : -999) }')
  peak[$song]=$(figure "$all" "Pk lev dB")
  clipped[$song]=$(sox "$wav" -t raw -e unsigned -b 8 - | LC_ALL=C tr -dc '\000\377' | wc -c)
  # sox's silence effect takes out every gap; what it took is the silence. The first second
  # is left out (a song starts after a few silent ticks), and so is the DC offset.
  left=$(sox "$wav" -n trim 1 highpass 10 silence 0 -1 "$gap" 1% stats 2>&1)
  silent[$song]=$(awk -v n="$(figure "$left" "Length s")" -v s="$seconds" \
    'BEGIN { printf "%.2f", s - 1 - n }')
  measured+=("$song")
done
((${#measured[@]})) || finish

median=$(for s in "${measured[@]}"; do echo "${rms[$s]}"; done | sort -g | awk '{ v[NR] = $1 }
  END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')

echo "$seconds s of each song at the loudest music volume; median RMS $median dB"
printf '%-10s %8s %8s %8s %8s %9s\n' song "RMS dB" "vs med" "peak dB" clipped "silent s"
for s in "${measured[@]}"; do
  off=$(awk -v a="${rms[$s]}" -v m="$median" 'BEGIN { printf "%+.2f", a - m }')
  printf '%-10s %8s %8s %8s %8s %9s\n' "$s" "${rms[$s]}" "$off" "${peak[$s]}" \
    "${clipped[$s]}" "${silent[$s]}"
  awk -v o="$off" -v t="$tolerance" 'BEGIN { exit !(o > t || o < -t) }' &&
    fail "$s: its RMS level ${rms[$s]} dB is $off dB off the median $median dB" \
      "(allowed +-$tolerance dB): change the volumes in assets/music/$s.txt"
  [ "${clipped[$s]}" -le "$max_clipped" ] ||
    fail "$s: ${clipped[$s]} samples clip (allowed $max_clipped): leave more headroom"
  awk -v t="${silent[$s]}" 'BEGIN { exit !(t > 0.01) }' &&
    fail "$s: ${silent[$s]} s of silence in gaps of $gap s or longer"
done
finish
