#!/usr/bin/env bash
# Renders the moments of sizes.txt at its two window sizes:
#   render-sizes.sh CAPTURE OUTDIR
# writes OUTDIR/sizes/WxH/at_NNNNNNms.png for both sizes, one short capture run per moment and size.
set -euo pipefail
capture="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
list="$here/sizes.txt"

small=$(awk '$1 == "small" { print $2 }' "$list")
large=$(awk '$1 == "large" { print $2 }' "$list")
fps=$(awk '$1 == "fps" { print $2 }' "$list")
[ -n "$small" ] && [ -n "$large" ] && [ -n "$fps" ] || { echo "render-sizes: $list lacks small, large or fps" >&2; exit 2; }

rm -rf "$out/sizes"
mkdir -p "$out/sizes"
ln -sfn "$root/data" "$out/sizes/data"
cd "$out/sizes"
export LIBGL_ALWAYS_SOFTWARE=1
# An X server of its own, like the golden run: no window of these may take the shared keyboard.
own_display=()
command -v xvfb-run > /dev/null && own_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
awk '$1 ~ /^[0-9]/ { print $1, $2 }' "$list" | while read -r at from; do
  for size in "$small" "$large"; do
    "${own_display[@]}" "$capture" --cold --from "$from" --at "$at" --fps "$fps" --size "$size" \
      --frames "$out/sizes/$size" < /dev/null
  done
done
