#!/usr/bin/env bash
# usage: panel_edit.sh <sorrelvane> <fixtures>
# Tuning live in the real program: in developer mode F5 shows the panel, the mouse drags the
# fixture's one float, F8 saves, and the script on disk differs from the original in exactly
# that value's line; a second drag is left unsaved, and Escape writes it to the recovery file.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"
needs xdotool diff cmp
enter_long_run_copy "$fixtures"
cp data/script.txt original.txt
width=640; height=480

start_developer_window "$program" "$width" "$height" || { echo "FAILED: the demo window never came"; cat stderr.txt; exit 1; }

focus() { xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"; }
press() { focus; xdotool key "$1"; sleep 2; }
# The value column of the first row: the panel stands at the right edge, the title scene's
# section opened under the filter box.
x=${PANEL_X:-540}; y=${PANEL_Y:-55}

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
sleep 2
press F5
# PANEL_SHOT=file.png keeps a picture of the panel, to find the row again after a layout change.
[ -n "${PANEL_SHOT:-}" ] && ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size ${width}x${height} \
  -i "${DISPLAY}+0,0" -frames:v 1 "$PANEL_SHOT"
drag() {
  focus
  xdotool mousemove --window "$window" "$x" "$y"; sleep 0.5
  xdotool mousedown 1; sleep 0.5
  for step in 1 2 3 4 5 6; do xdotool mousemove --window "$window" $((x + 10 * step)) "$y"; sleep 0.3; done
  xdotool mouseup 1; sleep 1
  xdotool mousemove --window "$window" 20 20; sleep 1
}
drag
press F8
changed=$(diff original.txt data/script.txt | grep -c '^[<>]')
check "[ $changed -eq 2 ]" "the save changed $changed lines, not one: $(diff original.txt data/script.txt)"
check "diff original.txt data/script.txt | grep -q '^> 	float logosize = '" "the saved line is not the float's"
check "grep -q 'script saved to' log.txt" "no save in the log"
cp data/script.txt saved.txt
# A second drag left unsaved: Escape keeps it in the recovery file and leaves the script alone.
drag
press Escape
if ! wait_for_exit "$pid" 600; then echo "FAILED: still running after Escape"; exit 1; fi
wait "$pid"; status=$?
pid=""
check "[ $status -eq 0 ]" "exit status $status"
check "cmp -s saved.txt data/script.txt" "the script changed without a save"
check "[ -e data/script.txt.recovered ] && ! cmp -s saved.txt data/script.txt.recovered" "no recovery file of the unsaved drag"
check "grep -q 'unsaved edits written to' stderr.txt" "stderr does not say where the edits went"
check "grep -q 'unsaved edits written to' log.txt" "the log does not say where the edits went"
if [ $fail -ne 0 ]; then echo "--- log.txt"; tail -20 log.txt; echo "--- stderr"; tail -20 stderr.txt; fi
[ $fail -eq 0 ] && echo "panel edit: dragged, saved, one line changed; the unsaved drag recovered at exit"
exit $fail
