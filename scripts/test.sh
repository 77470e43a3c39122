#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GL, dialog and sound tests need an X server:
# without DISPLAY the suite runs inside Xvfb (Mesa llvmpipe).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1
runner=(ctest --output-on-failure -j2 --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${runner[@]}"
fi
exec "${runner[@]}"
