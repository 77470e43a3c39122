#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GL, dialog and sound tests need an X server:
# without DISPLAY the suite runs inside Xvfb (Mesa llvmpipe). Beside it, the sanitizer build
# (scripts/sanitize.sh: AddressSanitizer and UndefinedBehaviorSanitizer) builds and runs the tests
# that need no display and replays the fuzz corpora, one job at a time: the golden run leaves a
# core half idle for most of its length. SORRELVANE_SANITIZE=0 leaves it out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"

sanitize_pid=""
sanitize_log="$root/build/sanitize.log"
if [ "${SORRELVANE_SANITIZE:-1}" != 0 ]; then
  SANITIZE_JOBS=1 bash "$root/scripts/sanitize.sh" > "$sanitize_log" 2>&1 &
  sanitize_pid=$!
  trap 'kill "$sanitize_pid" 2>/dev/null || true' INT TERM
fi

cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1
runner=(ctest --output-on-failure -j2 --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${runner[@]}")
fi
status=0
"${runner[@]}" || status=$?

if [ -n "$sanitize_pid" ]; then
  sanitize_status=0
  wait "$sanitize_pid" || sanitize_status=$?
  if [ "$sanitize_status" -ne 0 ]; then
    echo "== the sanitizer build failed ($sanitize_log):"
    tail -n 200 "$sanitize_log"
    status=1
  else
    echo "== sanitizer build: $(grep -E 'tests passed' "$sanitize_log" | tail -n 1)"
  fi
fi
exit "$status"
