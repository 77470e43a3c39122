#!/usr/bin/env bash
# Makes the frames of the current build the golden references (tests/golden/at_*.png), after a
# deliberate change to what the demo shows. Renders them again with the capture program, or with
# --last-run takes the frames the suite's golden.render.* pieces left in build/golden/frames.
# Look at every changed frame before committing, and say in the commit what changed on screen.
#
#   scripts/accept-frames.sh [--last-run]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
golden="$root/tests/golden"
run="$root/build/golden"

if [ "${1:-}" != "--last-run" ]; then
  bash "$root/scripts/build.sh" --target sorrelvane-capture
  render=(bash "$golden/render-frames.sh" "$root/build/tools/capture/sorrelvane-capture" "$run")
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${render[@]}"
  else
    "${render[@]}"
  fi
fi

shopt -s nullglob
frames=("$run"/frames/at_*ms.png)
[ ${#frames[@]} -gt 0 ] || { echo "accept-frames: no frames in $run/frames" >&2; exit 1; }
# References that no key frame names any more go; the rest are replaced.
for old in "$golden"/at_*ms.png; do
  [ -f "$run/frames/$(basename "$old")" ] || { git -C "$root" rm -q --ignore-unmatch "$old" 2>/dev/null || true; rm -f "$old"; }
done
cp "${frames[@]}" "$golden/"
echo "accept-frames: ${#frames[@]} references in tests/golden; what changed:"
git -C "$root" status --short -- tests/golden
for part in "$run"/flash-report-part-*.txt; do
  [ -f "$part" ] && { echo "${part##*/}:"; grep -E '^(general|red|verdict) ' "$part"; }
done
