#!/usr/bin/env bash
# The flash check of the opening at a fast display's rate (keyframes.txt's "fastflash" line):
#   render-fast-flash.sh CAPTURE OUTDIR
# writes OUTDIR/flash-report-FPS.txt and the run's log to OUTDIR/fast/log.txt. Flicker made per
# frame flashes more often the faster the display, so the 30 fps check of the whole run alone
# cannot vouch for a 240 Hz screen.
set -euo pipefail
capture="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
list="$here/keyframes.txt"

size=$(awk '$1 == "size" { print $2 }' "$list")
fps=$(awk '$1 == "fastflash" { print $2 }' "$list")
to=$(awk '$1 == "fastflash" { print $3 }' "$list")
[ -n "$size" ] && [ -n "$fps" ] && [ -n "$to" ] || { echo "render-fast-flash: $list lacks size or fastflash" >&2; exit 2; }

report="$out/flash-report-$fps.txt"
rm -rf "$out/fast" "$report"
mkdir -p "$out/fast"
ln -sfn "$root/data" "$out/fast/data"
cd "$out/fast"
export LIBGL_ALWAYS_SOFTWARE=1
# An X server of its own, like the golden run's.
own_display=()
command -v xvfb-run > /dev/null && own_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
"${own_display[@]}" "$capture" --from 0 --to "$to" --fps "$fps" --size "$size" --flash-report "$report" \
  < /dev/null || status=$?
# 3: the report was written and says the check failed; golden.frames reads it and says so.
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
