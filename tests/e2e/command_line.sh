#!/usr/bin/env bash
# usage: command_line.sh <sorrelvane> <fixtures>
# The real program's command line: answers that need no window, refusals and their status, and a
# windowed developer run from a folder without data/ (no dialog, log in the state folder), and one
# without a sound device.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/home"
cd "$work/empty"
export HOME="$work/home"
unset XDG_STATE_HOME
export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# name | arguments | status | text expected on stdout or stderr
cases=(
  "version|--version|0|sorrelvane 1.0.0"
  "help|--help|0|usage: sorrelvane"
  "unknown|--fullscreen|2|unknown option --fullscreen"
  "bad size|--windowed 12|2|--windowed needs WIDTHxHEIGHT"
  "start alone|--start 5|2|--start needs --developer"
  "data without a data set|--data $work/empty|2|no script.txt in that directory"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args status text <<< "$row"
  # shellcheck disable=SC2086
  "$program" $args > out.txt 2>&1; got=$?
  check "[ $got -eq $status ]" "$name: status $got, expected $status"
  check "grep -qF -- '$text' out.txt" "$name: no \"$text\" in: $(head -c 300 out.txt)"
  rm -f out.txt
done
check "[ ! -e log.txt ] && [ ! -e '$HOME/.local/state/sorrelvane/log.txt' ]" "answers without a run left a log behind"

if [ -z "${DISPLAY:-}" ]; then
  echo "no DISPLAY: the windowed run is skipped"
else
  # The fixture script ends at 2 s; starting at 1 s leaves one second to run.
  "$program" --developer --windowed 320x240 --start 1 --data "$fixtures/data" > stdout.txt 2> stderr.txt &
  pid=$!
  if ! wait_for_exit "$pid" 1200; then echo "still running"; kill "$pid"; exit 1; fi
  wait "$pid"; status=$?
  log="$HOME/.local/state/sorrelvane/log.txt"
  check "[ $status -eq 0 ]" "windowed run: exit status $status ($(tail -3 stderr.txt))"
  check "[ -f '$log' ]" "windowed run: no log in the state folder"
  check "grep -q 'starting at 1000 ms' '$log'" "windowed run: it did not start at 1 s"
  check "grep -q 'demo quitting..' '$log'" "windowed run: it did not end normally"
  check "[ ! -e log.txt ]" "windowed run: a log.txt in the working directory"
  check "! grep -q 'no sound' '$log' stderr.txt" "windowed run: it says there is no sound on the null device"

  # No sound device at all (no backend to open one with): the run goes on on its clock and says
  # so once, in the log and on standard error.
  ALSOFT_DRIVERS=none "$program" --developer --windowed 320x240 --start 1 --data "$fixtures/data" > stdout.txt 2> stderr.txt &
  pid=$!
  if ! wait_for_exit "$pid" 1200; then echo "still running"; kill "$pid"; exit 1; fi
  wait "$pid"; status=$?
  check "[ $status -eq 0 ]" "run without sound: exit status $status ($(tail -3 stderr.txt))"
  check "[ \"\$(grep -c '     running on the timer, no sound\$' '$log')\" = 1 ]" "run without sound: not one log line for it"
  check "grep -qx 'sorrelvane: running on the timer, no sound' stderr.txt" "run without sound: nothing on stderr"
  check "grep -q 'demo quitting..' '$log'" "run without sound: it did not end normally"
fi

[ $fail -eq 0 ] && echo "command line: all cases passed"
exit $fail
