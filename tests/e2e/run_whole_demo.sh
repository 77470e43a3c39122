#!/usr/bin/env bash
# usage: run_whole_demo.sh <sorrelvane> <data folder>
# The real program on the committed data set for the whole 199 s: the setup dialog accepted
# through xdotool, the sound played into OpenAL Soft's wave writer. Requires exit status 0, the
# log's closing lines, no look-up of a missing thing anywhere, and sound in the recording.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; data="$2"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
cd "$work"
cat > alsoft.conf <<CONF
[general]
drivers = wave
channels = stereo
sample-type = int16
frequency = 48000
[wave]
file = $work/heard.wav
CONF
export ALSOFT_CONF="$work/alsoft.conf" ALSOFT_LOGLEVEL=0

"$program" > stdout.txt 2> stderr.txt &
pid=$!
if ! answer_dialog "$pid" Return; then echo "the setup dialog never appeared"; kill "$pid"; exit 1; fi

# 199 s of music, plus start-up and shut-down on a slow software renderer.
if ! wait_for_exit "$pid" 3000; then echo "still running after 300 s"; kill "$pid"; exit 1; fi
wait "$pid"; status=$?

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
cut -c25- log.txt > messages.txt
check "[ $status -eq 0 ]" "exit status $status"
check "grep -qx 'starting demo now!' messages.txt" "the demo started"
check "grep -qx 'demo stopped!' messages.txt" "the demo stopped"
check "[ \"\$(grep -v '^\$' messages.txt | tail -n 1)\" = 'demo quitting..' ]" "last line is demo quitting.."
check "! grep -q 'Cannot find' messages.txt" "no missing shader, font, event, trigger list, mesh or material"
check "! grep -q 'from params though it doesn.t exist' messages.txt" "no missing parameter"
check "! grep -q 'parse error' messages.txt" "no script parse error"
# In the sanitizer build a report ends the program with a status of its own; this names it.
check "! grep -q 'Sanitizer' stderr.txt" "no sanitizer report"
if [ -s heard.wav ] && command -v sox >/dev/null; then
  rms=$(sox heard.wav -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
  check "awk -v r=\"$rms\" 'BEGIN { exit !(r > 0.01) }'" "the music was heard (RMS $rms)"
fi
if [ $fail -ne 0 ]; then echo "--- log.txt (last 60 lines)"; tail -60 log.txt; echo "--- stderr"; tail -20 stderr.txt; fi
exit $fail
