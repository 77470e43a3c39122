#!/usr/bin/env bash
# usage: strip_edit.sh <sorrelvane> <fixtures>
# Sync editing in the real program's timeline strip, driven by xdotool: the start edge of an
# event dragged by a known number of pixels lands on the beat the layout says (in the running
# demo's event, as the log tells, and, after F8, in exactly its time and length lines); a trigger added with a double
# click and one deleted are one line each; F6 takes both back.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"
needs xdotool diff ffmpeg python3
enter_long_run_copy "$fixtures"
cp "$fixtures/strip/script.txt" data/script.txt
# A minute of clicks on the beat, so the strip has a waveform to show.
ffmpeg -loglevel error -y -f lavfi -i "aevalsrc='0.8*sin(2*PI*220*t)*exp(-30*mod(t\,0.5))':s=44100:d=70" \
  -ac 1 data/audio/beats.wav
cp data/script.txt original.txt
width=640; height=360
start_developer_window "$program" "$width" "$height" || { echo "FAILED: the demo window never came"; cat stderr.txt; exit 1; }

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
focus() { xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"; }
# Waits of a few frames each: the loop reads the pointer once a frame and takes one key a frame,
# and a loaded machine draws a frame in up to half a second.
press() { focus; xdotool key "$1"; sleep 2.5; }
at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 1; }
saved_diff() { diff original.txt data/script.txt | grep '^[<>]'; }
sleep 1
press space   # paused: nothing moves but what is dragged
press t
for _ in $(seq 120); do grep -q 'timeline strip [0-9]*x[0-9]*: ' log.txt && break; sleep 0.5; done
layout=$(grep -o 'timeline strip [0-9]*x[0-9]*: .*' log.txt | tail -n 1)
# x and row of a time, from the strip's own account of its layout.
geometry() { python3 - "$layout" "$@" <<'PY'
import re, sys
line = sys.argv[1]
f, t, l, r = map(float, re.search(r': (\d+)\.\.(\d+) ms over x ([\d.]+)\.\.([\d.]+)', line).groups())
rows = {m[0]: (float(m[1]) + float(m[2])) / 2 for m in re.findall(r', (\w+) ([\d.]+)-([\d.]+)', line)}
what = sys.argv[2]
if what == 'x':
    print(round(l + (float(sys.argv[3]) - f) * (r - l) / (t - f)))
elif what == 'time':   # the time under pixel x, snapped to whole beats of 500 ms
    ms = f + (float(sys.argv[3]) - l) * (t - f) / (r - l)
    print(int(round(ms / 500.0) * 500))
else:
    print(round(rows[what]))
PY
}
check "[ -n \"$layout\" ]" "the strip never said where it stands"
ey=$(geometry events); ty=$(geometry triggers); ry=$(geometry ruler)
# Seek away from the event first: a click on the ruler.
focus; at "$(geometry x 50000)" "$ry"; xdotool click 1; sleep 2
# The start edge, dragged 30 pixels to the right in steps.
x0=$(geometry x 10000); x1=$((x0 + 30)); expected=$(geometry time "$x1")
focus; at "$x0" "$ey"; xdotool mousedown 1; sleep 1
for step in 1 2 3; do at $((x0 + 10 * step)) "$ey"; done
xdotool mouseup 1; sleep 2
at 20 20
check "grep -q 'event titlefeedback now at $expected ms for $((30000 - expected)) ms' log.txt" \
  "the running demo's event does not start at $expected: $(grep 'event titlefeedback now' log.txt)"
press F8
changed=$(saved_diff)
check "[ \$(echo \"\$changed\" | grep -c '^>') -eq 2 ] && echo \"\$changed\" | grep -q \"^> 	time = $expected\$\" && echo \"\$changed\" | grep -q \"^> 	length = $((30000 - expected))\$\"" \
  "the save is not the event's time and length lines: $changed"
cp data/script.txt moved.txt
# A trigger added by a double click on its row at 52 s, and the one at 42 s chosen and deleted.
focus; at "$(geometry x 52000)" "$ty"; xdotool click --repeat 2 --delay 80 1; sleep 2
at "$(geometry x 42000)" "$ty"; xdotool click 1; sleep 2
press Delete
press F8
edits=$(diff moved.txt data/script.txt | grep '^[<>]')
check "[ \"\$edits\" = \"$(printf '< \t42000 100\n> \t52000 100')\" ]" "adding and deleting did not change one line each: $edits"
# Undo both: the script is back where the drag left it.
press F6
press F6
press F8
check "cmp -s moved.txt data/script.txt" "two undos did not take back the add and the delete: $(diff moved.txt data/script.txt)"
press Escape
wait_for_exit "$pid" 600 || { echo "FAILED: still running after Escape"; exit 1; }
pid=""
if [ $fail -ne 0 ]; then echo "--- log.txt"; tail -20 log.txt; echo "--- stderr"; tail -20 stderr.txt; fi
[ $fail -eq 0 ] && echo "strip edit: start edge on $expected ms, one trigger added and one deleted, both undone"
exit $fail
