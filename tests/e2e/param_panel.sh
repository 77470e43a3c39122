#!/usr/bin/env bash
# usage: param_panel.sh <sorrelvane> <fixtures>
# The parameter panel in the real program: started in developer mode in a window, F5 shows the
# panel (its title bar is in a grab of the window), F5 again hides it, Escape ends the run.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"
needs xdotool ffmpeg python3
enter_long_run_copy "$fixtures"
width=640; height=480

start_developer_window "$program" "$width" "$height" || { echo "FAILED: the demo window never came"; cat stderr.txt; exit 1; }

# A grab of the window, and whether ImGui's title bar of a focused window (41, 74, 122) runs
# along a row for a third of the width: the fixture's scene has nothing of that blue.
grab() {
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size ${width}x${height} -i "${DISPLAY}+0,0" \
    -frames:v 1 -f rawvideo -pix_fmt rgb24 "$1"
}
panel_in() {
  python3 - "$1" "$width" "$height" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
w, h = int(sys.argv[2]), int(sys.argv[3])
best = 0
for y in range(h):
    run = 0
    for x in range(w):
        i = (y * w + x) * 3
        r, g, b = data[i], data[i + 1], data[i + 2]
        run = run + 1 if abs(r - 41) <= 6 and abs(g - 74) <= 6 and abs(b - 122) <= 6 else 0
        best = max(best, run)
sys.exit(0 if best >= w // 3 else 1)
PY
}
press() {
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key "$1"
  sleep 2
}
# Several tries each: a software renderer under load may take a while to show a frame.
shows_within() {
  local want="$1"
  for attempt in $(seq 1 10); do
    grab "$work/frame.rgb" || { sleep 1; continue; }
    if panel_in "$work/frame.rgb"; then [ "$want" = shown ] && return 0; else [ "$want" = hidden ] && return 0; fi
    sleep 1
  done
  return 1
}

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
sleep 2
check "shows_within hidden" "a panel before F5"
press F5
check "shows_within shown" "no panel after F5"
press F5
check "shows_within hidden" "the panel stayed after the second F5"
press Escape
if ! wait_for_exit "$pid" 600; then echo "FAILED: still running after Escape"; exit 1; fi
wait "$pid"; status=$?
pid=""
check "[ $status -eq 0 ]" "exit status $status"
check "grep -q 'demo quitting..' log.txt" "the run did not end normally"
if [ $fail -ne 0 ]; then echo "--- log.txt"; tail -20 log.txt; echo "--- stderr"; tail -20 stderr.txt; fi
[ $fail -eq 0 ] && echo "parameter panel: shown and hidden by F5"
exit $fail
