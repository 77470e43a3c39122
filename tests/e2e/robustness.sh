#!/usr/bin/env bash
# usage: robustness.sh <sorrelvane> <fixtures> <data folder>
# The real program when the world around it changes: each of SIGTERM, SIGINT and SIGHUP ends a
# running demo with Escape's clean-up, a line naming the signal and 128 + the signal, and ends
# the setup dialog while it is shown; a second signal ends it as well; its X display killed, it
# ends with 129 and "demo quitting.." last instead of spinning; under a file size limit that its
# log (a broken shader logging every frame) runs into, it says so once on standard error and
# runs on. Runs on an Xvfb of its own. Every wait is a hang guard.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"; data="$3"
for tool in xdotool Xvfb; do command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }; done
start_own_display || { echo "no Xvfb of its own: skipped"; exit 77; }
enter_long_run_copy "$fixtures"
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; stop_own_display; rm -rf "$work"' EXIT

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# end_with <what>: waits for the program to end (hang guard 2 min) and sets status.
end_with() {
  if ! wait_for_exit "$pid" 1200; then echo "FAILED: $1: still running"; kill -9 "$pid"; fail=1; fi
  wait "$pid"; status=$?
  pid=""
}

# A running demo, each signal in turn.
for row in "TERM|143" "INT|130" "HUP|129"; do
  IFS='|' read -r sig want <<< "$row"
  rm -f log.txt
  if ! start_developer_window "$program" 320 240; then echo "FAILED: SIG$sig: no window"; fail=1; continue; fi
  kill -"$sig" "$pid"
  end_with "SIG$sig"
  check "[ $status -eq $want ]" "SIG$sig: status $status, expected $want"
  check "grep -q '     demo stopped by SIG$sig\$' log.txt" "SIG$sig: no line naming the signal"
  check "grep -q '     demo stopped!\$' log.txt && grep -q 'ShaderManager::dumpUnusedShaders()' log.txt" \
    "SIG$sig: not the clean-up of Escape"
  check "[ \"\$(last_message log.txt)\" = 'demo quitting..' ]" "SIG$sig: last line is \"$(last_message log.txt)\""
done

# Two signals: the second one does not wait for the clean-up.
rm -f log.txt
if start_developer_window "$program" 320 240; then
  kill -TERM "$pid"; kill -TERM "$pid"
  end_with "two signals"
  check "[ $status -eq 143 ]" "two signals: status $status"
else
  echo "FAILED: two signals: no window"; fail=1
fi

# The setup dialog, shown until a signal comes.
rm -f log.txt
"$program" > stdout.txt 2> stderr.txt &
pid=$!
shown=0
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --name '^Sorrelvane$' > /dev/null 2>&1 && { shown=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ $shown = 1 ]; then
  kill -TERM "$pid"
  end_with "dialog"
  check "[ $status -eq 143 ]" "dialog: status $status"
  check "grep -q '     demo stopped by SIGTERM\$' log.txt" "dialog: no line naming the signal"
  check "! grep -q 'starting demo now!' log.txt" "dialog: the demo started"
else
  echo "FAILED: the setup dialog never appeared"; fail=1; kill -9 "$pid" 2>/dev/null; pid=""
fi

# The display killed under a running demo.
rm -f log.txt
if start_developer_window "$program" 320 240; then
  stop_own_display
  end_with "display killed"
  check "[ $status -eq 129 ]" "display killed: status $status"
  check "grep -q '     the X display went away, ending the demo\$' log.txt" "display killed: no line saying so"
  check "grep -q '     demo stopped!\$' log.txt" "display killed: the music was not stopped"
  check "[ \"\$(last_message log.txt)\" = 'demo quitting..' ]" "display killed: last line is \"$(last_message log.txt)\""
  start_own_display || { echo "FAILED: no second Xvfb"; exit 1; }
else
  echo "FAILED: display killed: no window"; fail=1
fi

# A log that cannot grow: 64 KiB, and the broken title and feedback shaders log lines every frame
# of every scene, so that a slow machine's few frames still reach the limit.
big="$work/big"
mkdir -p "$big" && cp -r "$data" "$big/data"
printf 'void main( {\n' > "$big/data/shaders/title.fs"
printf 'void main( {\n' > "$big/data/shaders/feedback.fs"
(
  cd "$big" || exit 1
  ulimit -f 64
  exec "$program" --developer --windowed 320x180 > stdout.txt 2> stderr.txt
) &
pid=$!
said=0
for _ in $(seq 1 3000); do
  grep -q 'cannot write the log' "$big/stderr.txt" 2>/dev/null && { said=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
check "[ $said = 1 ]" "size limit: nothing on stderr about the log (log $(stat -c %s "$big/log.txt" 2>/dev/null) bytes)"
# Still running a while after: its caption time moves on.
window=$(xdotool search --onlyvisible --name '^time = ' 2>/dev/null | head -n 1)
before=$(caption_time "$window")
moved=0
for _ in $(seq 1 600); do
  now=$(caption_time "$window")
  [ -n "$now" ] && [ -n "$before" ] && [ "$now" -gt $((before + 1000)) ] && { moved=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
check "[ $moved = 1 ]" "size limit: the demo did not run on"
kill -TERM "$pid" 2>/dev/null
end_with "size limit"
check "[ $status -eq 143 ]" "size limit: status $status, expected 143 (153 is SIGXFSZ)"
check "[ \"\$(grep -c 'cannot write the log' '$big/stderr.txt')\" = 1 ]" "size limit: not one line on stderr"
check "[ \"\$(stat -c %s '$big/log.txt')\" -le 65536 ]" "size limit: the log grew past the limit"

[ $fail -eq 0 ] && echo "robustness: all cases passed"
exit $fail
