#!/usr/bin/env bash
# Renders the golden frames and the flash report, one piece of the demo at a time:
#   render-frames.sh CAPTURE OUTDIR [START]
# START is one of the piece starts in keyframes.txt (0 and its "pieces" line); without it every
# piece runs, side by side. A piece catches up to its start, writes the key frames of its
# stretch to OUTDIR/frames/at_NNNNNNms.png and its part of the flash count to
# OUTDIR/flash-report-part-START.txt, its log to OUTDIR/piece-START/log.txt. A flash report that
# fails is not this script's failure: the flash test joins the parts and says so.
#
# Each flash count looks a second back: a piece draws the second from its start before it counts
# (flashes from START + 1 s on), and the piece before counts on to that second's end.
set -euo pipefail
capture="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
list="$here/keyframes.txt"

size=$(awk '$1 == "size" { print $2 }' "$list")
fps=$(awk '$1 == "fps" { print $2 }' "$list")
read -r -a starts <<< "0 $(awk '$1 == "pieces" { $1 = ""; print }' "$list")"
[ -n "$size" ] && [ -n "$fps" ] || { echo "render-frames: $list lacks size or fps" >&2; exit 2; }

if [ $# -lt 3 ]; then
  pids=()
  for start in "${starts[@]}"; do
    bash "$0" "$capture" "$out" "$start" & pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
  exit "$status"
fi

start="$3"
end=""
for i in "${!starts[@]}"; do
  if [ "${starts[$i]}" = "$start" ]; then end="${starts[$((i + 1))]:-}"; found=1; fi
done
[ -n "${found:-}" ] || { echo "render-frames: $start is not a piece start in $list" >&2; exit 2; }
times=$(awk -v a="$start" -v b="$end" '$1 ~ /^[0-9]/ && $1 + 0 >= a + 0 && (b == "" || $1 + 0 < b + 0) { printf "%s%s", sep, $1; sep = "," }' "$list")
[ -n "$times" ] || { echo "render-frames: no key frame in the piece from $start" >&2; exit 2; }
count_from=$(awk -v a="$start" 'BEGIN { print (a + 0 == 0 ? 0 : a + 1) }')
until=()
[ -z "$end" ] || until=(--to "$(awk -v b="$end" 'BEGIN { print b + 1 }')")

report="$out/flash-report-part-$start.txt"
mkdir -p "$out/frames" "$out/piece-$start"
for t in ${times//,/ }; do
  rm -f "$out/frames/$(awk -v t="$t" 'BEGIN { printf "at_%06dms.png", t * 1000 + 0.5 }')"
done
rm -f "$report"
# Run beside a link to the data set, so the piece's log.txt lands in its own folder.
ln -sfn "$root/data" "$out/piece-$start/data"
cd "$out/piece-$start"
export LIBGL_ALWAYS_SOFTWARE=1
# An X server of its own: the run takes minutes, and its window must not take the keyboard from
# the tests that type into the shared display meanwhile.
own_display=()
command -v xvfb-run > /dev/null && own_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
"${own_display[@]}" "$capture" --at "$times" --from "$count_from" "${until[@]}" --fps "$fps" --size "$size" \
  --frames "$out/frames" --flash-report "$report" < /dev/null || status=$?
# 3: the frames were written, the flash check failed.
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
