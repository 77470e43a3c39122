#!/usr/bin/env bash
# Catching up: what a capture of one moment costs when it runs the frames before it without
# drawing what nobody sees, against drawing every one of them (--cold from 0, today's whole
# run). For each moment: wall and CPU seconds of both, their cost per second of demo caught up
# on, and the ratio. Goal: the catching up costs at most a quarter of drawing in full.
#   bench/catch-up.sh [SECONDS...]     (default 180; 30 fps, 640x360, under xvfb-run)
# LP_NUM_THREADS=2 has llvmpipe draw with two threads, as on a two-core CI machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
capture="${CAPTURE:-$root/build/tools/capture/sorrelvane-capture}"
[ -x "$capture" ] || { echo "build it first: cmake --build build --target sorrelvane-capture" >&2; exit 2; }
moments=("$@")
[ ${#moments[@]} -gt 0 ] || moments=(180)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$root/data" "$work/data"
cd "$work"
export LIBGL_ALWAYS_SOFTWARE=1
display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a -s "-screen 0 1280x1024x24")

# Prints "WALL USER" in seconds for one capture.
timed() {
  /usr/bin/time -f "%e %U" -o "$work/time" "${display[@]}" "$capture" "$@" --fps 30 --size 640x360 \
    --frames "$work/out" > /dev/null 2>&1 < /dev/null
  cat "$work/time"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, LP_NUM_THREADS=${LP_NUM_THREADS:-all}"
read -r base_wall base_user <<< "$(timed --at 0.1)"
echo "start-up alone: ${base_wall} s wall, ${base_user} s CPU"
for t in "${moments[@]}"; do
  read -r cold_wall cold_user <<< "$(timed --cold --at "$t")"
  read -r warm_wall warm_user <<< "$(timed --at "$t")"
  awk -v t="$t" -v bw="$base_wall" -v bu="$base_user" -v cw="$cold_wall" -v cu="$cold_user" \
      -v ww="$warm_wall" -v wu="$warm_user" 'BEGIN {
    printf "--at %s: drawn in full %.1f s wall, %.1f s CPU; caught up %.1f s wall, %.1f s CPU\n", t, cw, cu, ww, wu
    printf "  per second of demo: full %.3f s wall, %.3f s CPU; catching up %.3f s wall, %.3f s CPU\n",
           (cw - bw) / t, (cu - bu) / t, (ww - bw) / t, (wu - bu) / t
    printf "  catching up costs %.2f of drawing in full (wall), %.2f (CPU); goal 0.25\n",
           (ww - bw) / (cw - bw), (wu - bu) / (cu - bu)
  }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
