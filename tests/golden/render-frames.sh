#!/usr/bin/env bash
# Renders the golden frames and the flash report in one run of the capture program over the demo:
#   render-frames.sh CAPTURE OUTDIR
# writes OUTDIR/frames/at_NNNNNNms.png, OUTDIR/flash-report.txt and the run's OUTDIR/log.txt. A flash report that fails is
# not this script's failure: the flash test reads the report and says so.
set -euo pipefail
capture="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
list="$here/keyframes.txt"

size=$(awk '$1 == "size" { print $2 }' "$list")
fps=$(awk '$1 == "fps" { print $2 }' "$list")
times=$(awk '$1 ~ /^[0-9]/ { printf "%s%s", sep, $1; sep = "," }' "$list")
[ -n "$size" ] && [ -n "$fps" ] && [ -n "$times" ] || { echo "render-frames: $list lacks size, fps or times" >&2; exit 2; }

rm -rf "$out/frames" "$out/flash-report.txt"
mkdir -p "$out/frames"
# Run beside a link to the data set, so the run's log.txt lands in OUTDIR too.
ln -sfn "$root/data" "$out/data"
cd "$out"
export LIBGL_ALWAYS_SOFTWARE=1
# An X server of its own: the run takes minutes, and its window must not take the keyboard from
# the tests that type into the shared display meanwhile.
own_display=()
command -v xvfb-run > /dev/null && own_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
"${own_display[@]}" "$capture" --at "$times" --fps "$fps" --size "$size" --frames "$out/frames" \
  --flash-report "$out/flash-report.txt" || status=$?
# 3: the frames were written, the flash check failed.
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
