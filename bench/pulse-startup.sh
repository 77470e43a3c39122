#!/usr/bin/env bash
# PulseAudio start-ups: the real program eight times with its music through a private PulseAudio
# server (a null sink, started afresh for each run and left idle for a different time before the
# demo starts, since the outcome depends on the server's phase), through the setup dialog,
# --windowed and --windowed --developer in turn, each for SECONDS after "starting demo now!".
# Prints per run the resyncs of the clock after the first second and the largest jump (the
# largest |delta| of any "audio out of sync!" line, 0 when there is none), and exits 1 when a run
# resynced after its first second or jumped by more than 30 ms.
#   bench/pulse-startup.sh [SECONDS]     (default 20; needs Xvfb, xdotool and pulseaudio)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
program="${SORRELVANE:-$root/build/src/sorrelvane}"
[ -x "$program" ] || { echo "build it first: cmake --build build --target sorrelvane" >&2; exit 2; }
for tool in Xvfb xdotool pulseaudio; do command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }; done
# shellcheck source=../scripts/private-pulse.sh
. "$root/scripts/private-pulse.sh"
# shellcheck source=../tests/e2e/dialog.sh
. "$root/tests/e2e/dialog.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/sorrelvane-pulse-startup.XXXXXX")"
cp -r "$root/data" "$work/data"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; pulse_stop; stop_own_display; rm -rf "$work"' EXIT
start_own_display || { echo "Xvfb did not start" >&2; exit 2; }
cd "$work" || exit 2
export ALSOFT_LOGLEVEL=0

idles=(0 0.3 1 2 3 5 8 13)
modes=(dialog windowed developer)
bad=0
printf '%-4s %-10s %-8s %-8s %s\n' run path idle_s resyncs largest_jump_ms
for run in 0 1 2 3 4 5 6 7; do
  mode="${modes[$((run % 3))]}"
  idle="${idles[$run]}"
  pulse_start "$work/pulse$run" || { echo "run $run: the server did not start" >&2; exit 2; }
  sleep "$idle"
  rm -f log.txt
  case "$mode" in
    dialog) "$program" > stdout.txt 2> stderr.txt & pid=$!
            answer_dialog "$pid" Return || { echo "run $run: no dialog" >&2; exit 2; } ;;
    windowed) "$program" --windowed 640x360 > stdout.txt 2> stderr.txt & pid=$! ;;
    developer) "$program" --developer --windowed 640x360 > stdout.txt 2> stderr.txt & pid=$! ;;
  esac
  for _ in $(seq 1 3000); do grep -q 'starting demo now!' log.txt 2>/dev/null && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  sleep "$seconds"
  kill -TERM "$pid" 2>/dev/null
  wait_for_exit "$pid" 1200 || kill -9 "$pid"
  wait "$pid" 2>/dev/null; pid=""
  pulse_stop
  lines=$(sed -n 's/.*audio out of sync! timer elapsed time = \(-\?[0-9]*\) audio timer = -\?[0-9]* delta = \(-\?[0-9]*\).*/\1 \2/p' log.txt)
  late=$(printf '%s\n' "$lines" | awk 'NF && $1 > 1000' | wc -l)
  jump=$(printf '%s\n' "$lines" | awk 'NF { d = $2 < 0 ? -$2 : $2; if (d > m) m = d } END { print m + 0 }')
  grep -q 'no sound' log.txt && { echo "run $run: no sound through the server" >&2; bad=1; }
  printf '%-4s %-10s %-8s %-8s %s\n' "$run" "$mode" "$idle" "$late" "$jump"
  grep -o 'audio out of sync!.*' log.txt | sed 's/^/       /'
  { [ "$late" -gt 0 ] || [ "$jump" -gt 30 ]; } && bad=1
done
exit $bad
