#!/usr/bin/env bash
# usage: interrupted.sh <sorrelvane-capture> <data folder>
# The capture program stopped under way: by SIGTERM, SIGINT and SIGHUP sent while it writes
# frames or a video, and by its X display (an Xvfb of this test's own) being killed under it.
# Each time it stops with the shell's status for the cause, names the cause in its message and
# its log, and leaves whole PNG frames or a video that plays. Exit 77 skips (no Xvfb or ffmpeg).
set -u
program=$1
data=$2
for tool in Xvfb ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/capture-interrupted-XXXXXX")"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_STATE_HOME="$work/state" LIBGL_ALWAYS_SOFTWARE=1
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# A display of this test's own, so that it can be killed; sets DISPLAY and xvfb.
start_display() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
}

# Polls with a generous limit (the machine may be busy): true once the command holds.
wait_until() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do eval "$1" && return 0; sleep 0.25; done
  return 1
}

# name | what stops it | output | status expected | words expected
cases=(
  "SIGTERM on frames|TERM|frames|143|interrupted by SIGTERM"
  "SIGINT on a video|INT|video|130|interrupted by SIGINT"
  "SIGHUP on frames|HUP|frames|129|interrupted by SIGHUP"
  "display killed under a video|display|video|129|the X display went away"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name cause output status words <<<"$row"
  echo "== $name"
  start_display
  out="$work/out"
  rm -rf "$out" "$work/state" "$work/err"
  mkdir -p "$out"
  if [ "$output" = frames ]; then target=(--frames "$out"); else target=(--video "$out/v.mp4"); fi
  # 2 minutes at 10 fps: far more than any run gets to before it is stopped.
  "$program" --data "$data" --from 0 --to 120 --fps 10 --size 320x180 "${target[@]}" 2>"$work/err" &
  pid=$!
  # The progress line comes after the first frame went to the sink; frames are waited for as files.
  if [ "$output" = frames ]; then
    ready="[ \$(ls '$out' | wc -l) -ge 2 ]"
  else
    ready="grep -q 'frames' '$work/err'"
  fi
  if ! wait_until 2400 "$ready || ! kill -0 $pid 2>/dev/null"; then
    echo "FAILED: $name: no frame came"; fail=1
  fi
  if [ "$cause" = display ]; then kill "$xvfb"; else kill -s "$cause" "$pid"; fi
  if ! wait_until 2400 "! kill -0 $pid 2>/dev/null"; then
    echo "FAILED: $name: still running after the stop"; fail=1; kill -9 "$pid"
  fi
  wait "$pid"; got=$?
  message="$(tail -1 "$work/err")"
  check "[ $got -eq $status ]" "$name: exit status $got, expected $status ($message)"
  check "[[ \"\$message\" == 'sorrelvane-capture: $words; '*' written to '* ]]" "$name: the message is \"$message\""
  check "grep -q 'capture: $words; ' '$work/state/sorrelvane/log.txt'" "$name: the log does not say it"
  written="$(sed -n 's/.*; \([0-9]*\) frames\{0,1\} written to.*/\1/p' <<<"$message")"
  if [ "$output" = frames ]; then
    check "[ \"\$(ls '$out' | wc -l)\" = '$written' ]" "$name: $(ls "$out" | wc -l) files for $written frames"
    decode="$(ffmpeg -v error -i "$out/frame_%06d.png" -f null - 2>&1)"
  else
    frames="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$out/v.mp4")"
    check "[ \"$frames\" = '$written' ]" "$name: the video holds $frames frames, the message says $written"
    decode="$(ffmpeg -v error -i "$out/v.mp4" -f null - 2>&1)"
  fi
  check "[ -z \"\$decode\" ]" "$name: what was written does not decode: $decode"
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
done

# Stopped while catching up on the frames before the one asked for: nothing was written yet.
echo "== SIGTERM while catching up"
start_display
out="$work/out"
rm -rf "$out" "$work/state" "$work/err"
mkdir -p "$out"
"$program" --data "$data" --at 150 --fps 10 --size 320x180 --frames "$out" 2>"$work/err" &
pid=$!
if ! wait_until 2400 "grep -q 'simulating' '$work/err' || ! kill -0 $pid 2>/dev/null"; then
  echo "FAILED: catching up: it never started"; fail=1
fi
kill -s TERM "$pid"
if ! wait_until 2400 "! kill -0 $pid 2>/dev/null"; then
  echo "FAILED: catching up: still running after the stop"; fail=1; kill -9 "$pid"
fi
wait "$pid"; got=$?
message="$(tail -1 "$work/err")"
check "[ $got -eq 143 ]" "catching up: exit status $got, expected 143 ($message)"
check "[[ \"\$message\" == 'sorrelvane-capture: interrupted by SIGTERM; nothing was written' ]]" "catching up: the message is \"$message\""
check "[ -z \"\$(ls '$out')\" ]" "catching up: frames were written"
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
xvfb=""

[ $fail -eq 0 ] && echo "interrupted captures: all cases passed"
exit $fail
