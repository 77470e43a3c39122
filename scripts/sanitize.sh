#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into
# build-sanitize/ and runs the tests there. Leaks inside the system libraries listed in
# scripts/lsan.supp (Mesa, fontconfig, GLib, D-Bus) are excused; every other report fails the run.
#
#   scripts/sanitize.sh          the tests that need no display (label unit)
#   scripts/sanitize.sh --all    every test, GL, dialog and end-to-end ones too (Xvfb without DISPLAY);
#                                --all --rerun-failed repeats only those that failed last time
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORRELVANE_WERROR=ON -DSORRELVANE_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
cd "$build"
runner=(ctest --output-on-failure -j2 --timeout 900)
if [ "${1:-}" != "--all" ]; then
  exec "${runner[@]}" -L unit
fi
# Mesa unloads its driver at exit, before LeakSanitizer looks: its allocations would be reported
# without a name to match the suppressions against. Loading the driver first keeps it mapped.
driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)"
if [ -n "$driver" ]; then
  export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
[ "${2:-}" = "--rerun-failed" ] && runner+=(--rerun-failed)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${runner[@]}"
fi
exec "${runner[@]}"
