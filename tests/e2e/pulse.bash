# A PulseAudio daemon of the run's own with a null sink, for the runs that hear the game
# (sourced after lib.bash, not run by itself). Sourcing it sets up the daemon's and its
# clients' files, all in the run's folder: its socket, its cookie (in HOME), and a client
# configuration that never starts a daemon of its own. The run's cleanup calls
# pulse_cleanup.
pulse=$work/pulse
mkdir -p -m 700 "$pulse/run" "$pulse/home"
export XDG_RUNTIME_DIR=$pulse/run HOME=$pulse/home
export PULSE_SERVER=unix:$pulse/run/pulse/native PULSE_CLIENTCONFIG=$pulse/client.conf
echo "autospawn = no" >"$PULSE_CLIENTCONFIG"
cat >"$pulse/default.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=tqnull rate=44100 channels=1
set-default-sink tqnull
PA

# Starts the daemon and waits until it answers. An idle null sink sleeps in blocks of up to
# two seconds, and a stream that starts then waits for the sink to wake: a recorder asking
# for little latency, kept from the start, keeps the sink awake as a sound card would be.
start_pulse() {
  pulseaudio -n -F "$pulse/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=file:"$pulse/log" &
  papid=$!
  for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
      parec -d tqnull.monitor --latency-msec=10 >/dev/null 2>&1 &
      keeppid=$!
      sleep 2.5
      return 0
    fi
    sleep 0.1
  done
  return 1
}
stop_pulse() {
  kill "$papid" 2>/dev/null
  wait "$papid" "$keeppid" 2>/dev/null
  papid= keeppid=
}
# Records the null sink's monitor into FILE (raw 16-bit mono).
start_recording() {
  parec -d tqnull.monitor --rate=44100 --channels=1 --format=s16le --latency-msec=10 >"$1" 2>/dev/null &
  recpid=$!
  sleep 0.5
}
stop_recording() {
  kill "$recpid" 2>/dev/null
  wait "$recpid" 2>/dev/null
  recpid=
}
pulse_cleanup() {
  [ -n "${recpid:-}" ] && kill "$recpid" 2>/dev/null
  [ -n "${keeppid:-}" ] && kill "$keeppid" 2>/dev/null
  [ -n "${papid:-}" ] && kill "$papid" 2>/dev/null
}

# The loudness of a recording (RMS amplitude, 0 to 1), from SECONDS on (for LENGTH seconds,
# or to the end).
loudness() {
  sox -t raw -r 44100 -e signed -b 16 -c 1 "$1" -n trim "${2:-0}" ${3:+"$3"} stat 2>&1 |
    awk '/RMS +amplitude/ {print $3}'
}
louder_than() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
