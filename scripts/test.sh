#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GL, dialog and sound tests need an X server:
# without DISPLAY the suite runs inside Xvfb (Mesa llvmpipe). Beside it, the sanitizer build
# (scripts/sanitize.sh: AddressSanitizer and UndefinedBehaviorSanitizer) builds and runs the tests
# that need no display and replays the fuzz corpora, one job at a time, beside the suite's longest
# tests (the golden pieces). SORRELVANE_SANITIZE=0 leaves it out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
started=$(date +%s)
bash "$root/scripts/build.sh"
built=$(date +%s)

sanitize_pid=""
sanitize_log="$root/build/sanitize.log"
if [ "${SORRELVANE_SANITIZE:-1}" != 0 ]; then
  # Its last line says how long it took, for the times printed at the end.
  (SANITIZE_JOBS=1 bash "$root/scripts/sanitize.sh" && echo "sanitize: took $(($(date +%s) - built)) s") \
    > "$sanitize_log" 2>&1 &
  sanitize_pid=$!
  trap 'kill "$sanitize_pid" 2>/dev/null || true' INT TERM
fi

cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1
# As many tests at once as there are cores: the golden pieces and the other long GL runs open
# displays of their own, out of the way of the tests that type into the shared one.
runner=(ctest --output-on-failure -j"$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${runner[@]}")
fi
status=0
"${runner[@]}" || status=$?
suite_took=$(($(date +%s) - built))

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
# Where the time went: the sanitizer run ends after the suite when it is the longer of the two.
sanitize_took="$(sed -n 's/^sanitize: took \([0-9]*\) s$/\1 s/p' "$sanitize_log" 2>/dev/null | tail -n 1)"
echo "== times: build $((built - started)) s, suite $suite_took s${sanitize_pid:+, sanitizer build and tests beside it ${sanitize_took:-?}}, all $(($(date +%s) - started)) s"
exit "$status"
