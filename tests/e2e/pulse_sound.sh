#!/usr/bin/env bash
# usage: pulse_sound.sh <sorrelvane> <data folder> lost|startup
# The real program with its music through a private PulseAudio server (started and ended here,
# on an Xvfb of the test's own):
#   lost     the server killed 10 s into a windowed developer run: the demo goes on on its clock
#            from where it was (no jump, no early end), says once that the sound was lost, and
#            its seek and pause keys still work; Escape then ends it as usual.
#   startup  a windowed run from the first frame: the clock does not jump at the start (no
#            "audio out of sync!" line in its first five seconds). Later resyncs are shown but
#            pass: a busy machine that starves the mixer thread makes the server run dry, and the
#            clock then rightly follows what is heard (bench/pulse-startup.sh counts them).
# Skipped (77) where pulseaudio cannot start. Every wait is a hang guard.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/dialog.sh"
source "$here/../../scripts/private-pulse.sh"
program="$1"; data="$2"; which="$3"
for tool in xdotool Xvfb pulseaudio; do command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }; done

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; pulse_stop; stop_own_display; rm -rf "$work"' EXIT
start_own_display || { echo "no Xvfb of its own: skipped"; exit 77; }
pulse_start "$work/pulse" || { echo "a private PulseAudio server cannot start here: skipped"; exit 77; }
cp -r "$data" "$work/data"
cd "$work" || exit 1
export ALSOFT_LOGLEVEL=0

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
# Demo time, in ms, when resync lines in the log come: "timer elapsed time = T audio timer = A
# delta = D", as "T D" per line.
resyncs() { sed -n 's/.*audio out of sync! timer elapsed time = \(-\?[0-9]*\) audio timer = -\?[0-9]* delta = \(-\?[0-9]*\).*/\1 \2/p' log.txt; }

# wait_caption_at_least <ms>: the caption's time reaches ms (hang guard 10 min); prints it.
wait_caption_at_least() {
  local now
  for _ in $(seq 1 3000); do
    now=$(caption_time "$window")
    [ -n "$now" ] && [ "$now" -ge "$1" ] && { echo "$now"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

case "$which" in
lost)
  start_developer_window "$program" 640 360 || { echo "FAILED: no window"; exit 1; }
  wait_caption_at_least 10000 > /dev/null || { echo "FAILED: the clock never reached 10 s"; exit 1; }
  pulse_kill
  # Ten seconds of the program's life after the kill, read off its caption: the clock moves on
  # and never by more than the time that passed between two readings (and a second of slack).
  start_s=$(date +%s%N)
  first=$(caption_time "$window"); last=$first; jumps=0
  while [ $(( ($(date +%s%N) - start_s) / 1000000 )) -lt 10000 ]; do
    t0=$(date +%s%N); sleep 0.5
    now=$(caption_time "$window")
    [ -n "$now" ] || break
    passed=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ $((now - last)) -gt $((passed + 1000)) ] && { echo "jump from $last to $now in $passed ms"; jumps=$((jumps + 1)); }
    last=$now
  done
  check "kill -0 $pid 2>/dev/null" "the demo ended after the server was killed"
  check "[ -n \"$last\" ] && [ $last -gt $((first + 1000)) ]" "the clock stood still after the server was killed ($first to $last)"
  check "[ $jumps -eq 0 ]" "the clock jumped"
  check "[ \"\$(grep -c '     sound lost (.*), running on the timer from [0-9]* ms' log.txt)\" = 1 ]" "not one log line saying the sound was lost"
  check "grep -q '^sorrelvane: sound lost (' stderr.txt" "nothing on stderr about the lost sound"
  check "! grep -q 'audio timer = 2[0-9][0-9][0-9][0-9][0-9]' log.txt" "the clock was sent to the track's end"
  # Without sound the developer keys still move and pause the clock.
  before=$(caption_time "$window")
  xdotool key --window "$window" Right
  wait_caption_at_least $((before + 1000)) > /dev/null || check false "Right did not move the clock without sound"
  xdotool key --window "$window" space
  sleep 1; paused=$(caption_time "$window"); sleep 1
  check "[ \"$paused\" = \"\$(caption_time $window)\" ]" "space did not pause the clock without sound"
  xdotool key --window "$window" space
  wait_caption_at_least $((paused + 500)) > /dev/null || check false "space did not resume the clock"
  xdotool key --window "$window" Escape
  if ! wait_for_exit "$pid" 1200; then echo "FAILED: still running after Escape"; exit 1; fi
  wait "$pid"; status=$?; pid=""
  check "[ $status -eq 0 ]" "exit status $status after Escape"
  check "[ \"\$(last_message log.txt)\" = 'demo quitting..' ]" "last line is \"$(last_message log.txt)\""
  ;;
startup)
  "$program" --windowed 640x360 > stdout.txt 2> stderr.txt &
  pid=$!
  for _ in $(seq 1 3000); do grep -q 'starting demo now!' log.txt 2>/dev/null && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  check "grep -q 'starting demo now!' log.txt" "the demo never started"
  # Fifteen seconds of music, then the end by a signal.
  sleep 15
  kill -TERM "$pid" 2>/dev/null
  if ! wait_for_exit "$pid" 1200; then echo "FAILED: still running"; exit 1; fi
  wait "$pid"; pid=""
  resyncs | awk '$1 > 5000 { print "later resync (passes): demo time " $1 " ms, delta " $2 " ms" }'
  early=$(resyncs | awk '$1 <= 5000' | wc -l)
  check "[ $early -eq 0 ]" "the clock jumped at the start: $(resyncs | awk '$1 <= 5000' | head -3 | tr '\n' ';')"
  check "! grep -q 'no sound' log.txt" "no sound through the server"
  ;;
*) echo "usage: pulse_sound.sh <sorrelvane> <data> lost|startup"; exit 2 ;;
esac

[ $fail -eq 0 ] && echo "pulse $which: all cases passed"
exit $fail
